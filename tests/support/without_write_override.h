#pragma once
// While one lives, the calling thread writes as its user alone: the superuser's right to write
// into any folder (CAP_DAC_OVERRIDE) leaves its effective set, and comes back afterwards. A
// test run as root can so meet a folder it may not write to; for others it changes nothing.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testing_support {

class WithoutWriteOverride {
  public:
    WithoutWriteOverride() {
        syscall(SYS_capget, &header_, saved_);
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        syscall(SYS_capset, &header_, lowered);
    }
    ~WithoutWriteOverride() { syscall(SYS_capset, &header_, saved_); }
    WithoutWriteOverride(const WithoutWriteOverride&) = delete;
    WithoutWriteOverride& operator=(const WithoutWriteOverride&) = delete;

  private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
};

} // namespace testing_support

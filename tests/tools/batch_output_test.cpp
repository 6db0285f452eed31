// The tool's output path: every password drawn reaches the output, once, in UTF-8, and an
// output that refuses a write stops the drawing at that write; what went out is wiped.
#include "generator/batch/password_batch.h"
#include "tools/tarvelin-gen/batch_output.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <string>
#include <sys/types.h>

namespace {
// A stream that takes up to `room` bytes and refuses every write after them, as a disk that
// fills up does.
struct Sink {
    std::size_t room = std::numeric_limits<std::size_t>::max();
    std::string taken;
    int writes = 0;
    int refusals = 0;
};

// Takes bytes as write(2) does, refusing with ENOSPC once the room is taken.
OutputBuffer::Sink into(Sink& sink) {
    return [&sink](const char* bytes, std::size_t size) -> ssize_t {
        ++sink.writes;
        const std::size_t take = std::min(size, sink.room - sink.taken.size());
        if (take == 0) {
            ++sink.refusals;
            errno = ENOSPC;
            return -1;
        }
        sink.taken.append(bytes, take);
        return static_cast<ssize_t>(take);
    };
}

// The fake engine: batch n holds the passwords "<n>.<slot>" followed by `tail`, and each draw
// is counted, with the bytes the stream had when it began.
int draws = 0;
std::string tail;
Sink* watched = nullptr;
std::size_t takenBeforeSecondDraw = 0;

std::string password(int batch, int slot) {
    return std::to_string(batch) + "." + std::to_string(slot) + tail;
}

void fakeDraw() {
    if (draws == 1 && watched != nullptr) {
        takenBeforeSecondDraw = watched->taken.size();
    }
    for (int slot = 0; slot < kBatchSlots; ++slot) {
        auto& s = passwordBatch[static_cast<std::size_t>(slot)];
        s.fill('\0');
        const std::string p = password(draws, slot);
        std::memcpy(s.data(), p.data(), p.size());
    }
    ++draws;
}

std::string expectedLines(uint64_t count, const std::string& tailUtf8) {
    std::string out;
    for (uint64_t i = 0; i < count; ++i) {
        out += std::to_string(i / kBatchSlots) + "." + std::to_string(i % kBatchSlots) + tailUtf8 +
               "\n";
    }
    return out;
}

struct OutputRun {
    bool written = false;
    int error = 0;
    Sink sink;
};

OutputRun run(uint64_t count, std::size_t room = std::numeric_limits<std::size_t>::max(),
              std::size_t expectedLength = 0) {
    OutputRun r;
    r.sink.room = room;
    draws = 0;
    watched = &r.sink;
    takenBeforeSecondDraw = 0;
    {
        OutputBuffer buffer(into(r.sink));
        BatchOutput output(buffer);
        output.expectLength(expectedLength);
        r.written = writePasswords(output, count, fakeDraw);
        r.error = buffer.error();
    }
    watched = nullptr;
    return r;
}

TEST(BatchOutput, EveryPasswordDrawnIsWrittenOnceInOrder) {
    struct Case {
        uint64_t count;
        std::string tail; // code page 1252 bytes
        std::string tailUtf8;
    };
    const std::string longAscii(18, 'x');
    const Case cases[] = {
        {0, "", ""},
        {1, "", ""},
        {8, "", ""},
        {13, "\xA3", "\xC2\xA3"},               // a pound sign is two bytes in UTF-8
        {8 * 3000 + 5, "\x80", "\xE2\x82\xAC"}, // and a euro sign three, past many writes
        {8 * 3000, longAscii, longAscii},
    };
    // The length the passwords are expected to have changes nothing, whether they have it
    // (3 to 22 characters here) or end sooner or later.
    for (const std::size_t expectedLength : {0, 3, 4, 5, 16, 21, 22, 25}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(expectedLength);
            tail = c.tail;
            const OutputRun r =
                run(c.count, std::numeric_limits<std::size_t>::max(), expectedLength);
            EXPECT_TRUE(r.written) << c.count;
            EXPECT_EQ(r.sink.taken, expectedLines(c.count, c.tailUtf8)) << c.count;
            EXPECT_EQ(static_cast<uint64_t>(draws), (c.count + kBatchSlots - 1) / kBatchSlots);
        }
    }
    tail.clear();
}

TEST(BatchOutput, TheFirstBatchGoesOutBeforeTheNextIsDrawn) {
    tail.clear();
    const OutputRun r = run(16);
    EXPECT_EQ(takenBeforeSecondDraw, expectedLines(8, "").size());
}

TEST(BatchOutput, AStreamThatRefusesEverythingStopsTheDrawsAtOnce) {
    tail.clear();
    const OutputRun r = run(8000000, 0);
    EXPECT_FALSE(r.written);
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(r.sink.refusals, 1); // and nothing is tried after the refusal
    EXPECT_EQ(r.sink.writes, 1);
    EXPECT_EQ(r.error, ENOSPC);
}

TEST(OutputBuffer, TextLongerThanTheBufferGoesOutWholeAndWhatWentOutIsWiped) {
    Sink sink;
    OutputBuffer buffer(into(sink));
    std::string text;
    for (int i = 0; text.size() < 3 * OutputBuffer::kCapacity + 17; ++i) {
        text += "line " + std::to_string(i) + "\n";
    }
    EXPECT_TRUE(buffer.append(text));
    EXPECT_EQ(sink.writes, 3); // each full buffer at once
    EXPECT_LT(buffer.used(), OutputBuffer::kCapacity);
    // Nothing of what has gone out is left in the buffer, only the bytes still to go.
    const std::string_view left(buffer.data(), OutputBuffer::kCapacity);
    EXPECT_EQ(left.find("line 1\n"), std::string_view::npos);
    EXPECT_TRUE(buffer.flush());
    EXPECT_EQ(sink.taken, text);
    EXPECT_EQ(std::string_view(buffer.data(), OutputBuffer::kCapacity + OutputBuffer::kSlack)
                  .find_first_not_of('\0'),
              std::string_view::npos);
}

TEST(OutputBuffer, AShortWriteIsFollowedByTheRestAndARefusalKeepsItsReason) {
    // Takes three bytes a write, as a slow pipe may.
    std::string taken;
    OutputBuffer slow([&taken](const char* bytes, std::size_t size) -> ssize_t {
        const std::size_t take = std::min<std::size_t>(size, 3);
        taken.append(bytes, take);
        return static_cast<ssize_t>(take);
    });
    EXPECT_TRUE(slow.append("tarvelin-gen\n"));
    EXPECT_TRUE(slow.flush());
    EXPECT_EQ(taken, "tarvelin-gen\n");

    Sink full;
    full.room = 0;
    OutputBuffer refused(into(full));
    refused.append("x\n");
    EXPECT_FALSE(refused.flush());
    EXPECT_EQ(refused.error(), ENOSPC);
    EXPECT_FALSE(refused.append("more\n")); // nothing is tried after a refusal
    EXPECT_FALSE(refused.flush());
    EXPECT_EQ(full.writes, 1);
}

TEST(BatchOutput, ADiskThatFillsUpStopsTheDrawsAtTheRefusedWrite) {
    tail.clear();
    for (const std::size_t room : {std::size_t{10}, std::size_t{5000}, std::size_t{300000}}) {
        const OutputRun r = run(8000000, room);
        EXPECT_FALSE(r.written) << room;
        EXPECT_EQ(r.sink.taken, expectedLines(room / 4 + kBatchSlots, "").substr(0, room)) << room;
        // The stream's write that came back short is the refusal; at most one more is tried.
        EXPECT_LE(r.sink.refusals, 1) << room;
        // Drawing stopped with the write that found the disk full: what was drawn is at most
        // one write's worth past what the disk took.
        EXPECT_LT(expectedLines(static_cast<uint64_t>(draws) * kBatchSlots, "").size(),
                  2 * room + (1 << 16) + 1000)
            << room;
    }
}
} // namespace

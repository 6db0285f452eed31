// The tool's output path: every password drawn reaches the stream, once, in UTF-8, and a
// stream that refuses a write stops the drawing at that write.
#include "generator/batch/password_batch.h"
#include "tools/tarvelin-gen/batch_output.h"

#include <gtest/gtest.h>

#include <cstdio>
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

ssize_t sinkWrite(void* cookie, const char* bytes, std::size_t size) {
    auto& sink = *static_cast<Sink*>(cookie);
    ++sink.writes;
    const std::size_t take = std::min(size, sink.room - sink.taken.size());
    if (take == 0) {
        ++sink.refusals;
        return -1;
    }
    sink.taken.append(bytes, take);
    return static_cast<ssize_t>(take);
}

std::FILE* openSink(Sink& sink) {
    cookie_io_functions_t io{};
    io.write = sinkWrite;
    return fopencookie(&sink, "w", io);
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
    Sink sink;
};

OutputRun run(uint64_t count, std::size_t room = std::numeric_limits<std::size_t>::max(),
              std::size_t expectedLength = 0) {
    OutputRun r;
    r.sink.room = room;
    draws = 0;
    watched = &r.sink;
    takenBeforeSecondDraw = 0;
    std::FILE* stream = openSink(r.sink);
    {
        BatchOutput output(stream);
        output.expectLength(expectedLength);
        r.written = writePasswords(output, count, fakeDraw);
    }
    std::fclose(stream);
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

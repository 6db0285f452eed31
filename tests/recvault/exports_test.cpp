// The module's table of ordinals, and the program's imports bound through the module loader.
#include "platform/module.h"
#include "recvault/import/recvault_import.h"
#include "recvault_fixture.h"

#include <dlfcn.h>
#include <map>
#include <type_traits>

extern "C" const ModuleExport QuorrelExportTable[];

namespace recvault_test {
namespace {

namespace fs = std::filesystem;

template <typename Function> FARPROC address(Function* function) {
    return reinterpret_cast<FARPROC>(function);
}

struct Export {
    uint16_t ordinal;
    const char* name;
    FARPROC function;
};

const Export kExports[] = {
    {1, "WEP", address(&WEP)},
    {2, "REORGINDEXFILE", address(&REORGINDEXFILE)},
    {3, "CREATEINDEXFILE", address(&CREATEINDEXFILE)},
    {4, "CREATEFILE", address(&CREATEFILE)},
    {5, "CFILE", address(&CFILE)},
    {6, "DELETEINDEXFILE", address(&DELETEINDEXFILE)},
    {7, "DELETEFILE", address(&DELETEFILE)},
    {8, "RECREATEINDEXFILE", address(&RECREATEINDEXFILE)},
    {9, "OPENINDEXFILE", address(&OPENINDEXFILE)},
    {10, "OPENSEQFILE", address(&OPENSEQFILE)},
    {11, "CLOSEINDEXFILE", address(&CLOSEINDEXFILE)},
    {12, "CLOSEFILE", address(&CLOSEFILE)},
    {13, "READINDEXFILE", address(&READINDEXFILE)},
    {14, "READFILE", address(&READFILE)},
    {15, "WRITEINDEXFILE", address(&WRITEINDEXFILE)},
    {16, "WRITEFILE", address(&WRITEFILE)},
    {17, "POSITIONINDEXFILE", address(&POSITIONINDEXFILE)},
    {18, "CHANGEDIR", address(&CHANGEDIR)},
    {19, "GETDRIVENR", address(&GETDRIVENR)},
    {20, "GETDRIVELETTER", address(&GETDRIVELETTER)},
    {21, "RECVAULTINITVARIABLES", address(&RECVAULTINITVARIABLES)},
};

// The exports' types as callers bind them: 16-bit integers, texts as const char*, the 44-byte
// record by value, and the 32-bit offset and position of POSITIONINDEXFILE.
template <typename Function, typename Expected>
constexpr bool kTyped = std::is_same_v<Function, Expected*>;
static_assert(kTyped<decltype(&WEP), int16_t(int16_t)>);
static_assert(kTyped<decltype(&REORGINDEXFILE), int16_t()>);
static_assert(kTyped<decltype(&CREATEINDEXFILE), int16_t(const char*)>);
static_assert(kTyped<decltype(&CREATEFILE), int16_t(const char*)>);
static_assert(kTyped<decltype(&CFILE), int16_t(const char*)>);
static_assert(kTyped<decltype(&DELETEINDEXFILE), int16_t(const char*)>);
static_assert(kTyped<decltype(&DELETEFILE), int16_t(const char*)>);
static_assert(kTyped<decltype(&RECREATEINDEXFILE), int16_t(const char*)>);
static_assert(kTyped<decltype(&OPENINDEXFILE), int16_t(const char*, int16_t)>);
static_assert(kTyped<decltype(&OPENSEQFILE), int16_t(const char*, int16_t)>);
static_assert(kTyped<decltype(&CLOSEINDEXFILE), int16_t(int16_t)>);
static_assert(kTyped<decltype(&CLOSEFILE), int16_t(int16_t)>);
static_assert(kTyped<decltype(&READINDEXFILE), int16_t(int16_t, void*, uint16_t)>);
static_assert(kTyped<decltype(&READFILE), int16_t(int16_t, void*, uint16_t)>);
static_assert(kTyped<decltype(&WRITEINDEXFILE), int16_t(int16_t, RecVaultRecord, uint16_t)>);
static_assert(kTyped<decltype(&WRITEFILE), int16_t(int16_t, const void*, uint16_t)>);
static_assert(kTyped<decltype(&POSITIONINDEXFILE), int32_t(int16_t, int32_t, int16_t)>);
static_assert(kTyped<decltype(&CHANGEDIR), int16_t(const char*)>);
static_assert(kTyped<decltype(&GETDRIVENR), int16_t(const char*)>);
static_assert(kTyped<decltype(&GETDRIVELETTER), char*(int16_t, char*)>);
static_assert(
    kTyped<decltype(&RECVAULTINITVARIABLES), void(HWND, int16_t, const char*, const char*)>);

TEST(ExportTable, EveryExportIsACSymbolOfItsOwnName) {
    // C linkage: the module's symbol is the bare name, with no decoration of its arguments.
    for (const Export& e : kExports) {
        EXPECT_EQ(reinterpret_cast<FARPROC>(dlsym(RTLD_DEFAULT, e.name)), e.function) << e.name;
    }
}

TEST(ExportTable, HoldsThe21ExportsUnderTheirOrdinalsAndEndsWithOrdinalZero) {
    std::map<uint16_t, const ModuleExport*> table;
    const ModuleExport* row = QuorrelExportTable;
    for (; row->ordinal != 0; ++row) {
        EXPECT_TRUE(table.emplace(row->ordinal, row).second) << "ordinal twice: " << row->ordinal;
    }
    EXPECT_EQ(row->function, nullptr);
    ASSERT_EQ(table.size(), std::size(kExports));
    for (const Export& e : kExports) {
        SCOPED_TRACE(e.name);
        ASSERT_TRUE(table.count(e.ordinal));
        EXPECT_STREQ(table[e.ordinal]->name, e.name);
        EXPECT_EQ(table[e.ordinal]->function, e.function);
    }
}

TEST(ModuleLoader, FindsEveryExportByOrdinal) {
    const HMODULE module = LoadLibrary("RECVAULT");
    ASSERT_GE(module, 32);
    for (const Export& e : kExports) {
        EXPECT_EQ(GetProcAddress(module, e.ordinal), e.function) << e.name;
    }
    EXPECT_EQ(GetProcAddress(module, 22), nullptr);
    FreeLibrary(module);
}

// The program's imports: before binding every call fails quietly, after binding each reaches
// the library.
bool anyImportBound() {
    bool any = false;
#define RECVAULT_IMPORT_ANY(function) any = any || rv::function.bound != nullptr;
    RECVAULT_IMPORTS(RECVAULT_IMPORT_ANY)
#undef RECVAULT_IMPORT_ANY
    return any;
}

bool everyImportBound() {
    bool every = true;
#define RECVAULT_IMPORT_EVERY(function) every = every && rv::function.bound != nullptr;
    RECVAULT_IMPORTS(RECVAULT_IMPORT_EVERY)
#undef RECVAULT_IMPORT_EVERY
    return every;
}

class ImportTest : public RecvaultTest {
  protected:
    void TearDown() override {
        rv::unbindRecvault();
        RecvaultTest::TearDown();
    }
};

TEST_F(ImportTest, BeforeBindingEveryCallReturnsMinusOneAndTheSetUpDoesNothing) {
    ASSERT_FALSE(anyImportBound());
    char buffer[44] = {};
    const std::string path = dir.dos("F");
    writeBytes(dir.host("F"), "data");
    RECVAULTINITVARIABLES(9, 0, "C:\\", "direct");
    rv::RECVAULTINITVARIABLES(1, 0, dir.dos().c_str(), "ignored");
    const int32_t results[] = {
        rv::REORGINDEXFILE(),
        rv::CREATEFILE(path.c_str()),
        rv::DELETEFILE(path.c_str()),
        rv::OPENINDEXFILE(path.c_str(), 0),
        rv::OPENSEQFILE(path.c_str(), 0),
        rv::CLOSEINDEXFILE(0),
        rv::CLOSEFILE(0),
        rv::READINDEXFILE(0, buffer, 44),
        rv::READFILE(0, buffer, 44),
        rv::WRITEINDEXFILE(0, RecVaultRecord{}, 44),
        rv::WRITEFILE(0, buffer, 44),
        rv::POSITIONINDEXFILE(0, 0, 0),
        rv::CHANGEDIR(path.c_str()),
    };
    for (const int32_t result : results) {
        EXPECT_EQ(result, -1);
    }
    EXPECT_TRUE(recorder.boxes().empty());
    EXPECT_EQ(readBytes(dir.host("F")), "data");
    // The library still has the direct set-up, not the unbound call's.
    EXPECT_EQ(DELETEFILE(dir.dos("gone").c_str()), -1);
    ASSERT_EQ(recorder.boxes().size(), 1u);
    EXPECT_EQ(recorder.boxes()[0].owner, 9);
    EXPECT_EQ(recorder.boxes()[0].caption, "direct");
}

TEST_F(ImportTest, BoundCallsReachTheLibrary) {
    ASSERT_TRUE(rv::bindRecvault());
    EXPECT_TRUE(everyImportBound());
    rv::RECVAULTINITVARIABLES(kOwner, 0, dir.dos().c_str(), kCaption);
    ASSERT_EQ(rv::CHANGEDIR(dir.dos().c_str()), 0);
    ASSERT_GE(rv::CREATEFILE("PWINDEX.INS"), 0);

    const int16_t index = rv::OPENINDEXFILE("PWINDEX.INS", 2);
    ASSERT_GE(index, 0);
    RecVaultRecord record{};
    indexRecord("Alpha").copy(record.bytes, 44);
    EXPECT_EQ(rv::WRITEINDEXFILE(index, record, 44), 44);
    EXPECT_EQ(rv::WRITEINDEXFILE(index, RecVaultRecord{}, 44), 44); // a marked record
    EXPECT_EQ(rv::POSITIONINDEXFILE(index, 0, 2), 88);
    EXPECT_EQ(rv::CLOSEINDEXFILE(index), 0);
    EXPECT_EQ(rv::REORGINDEXFILE(), 0);
    EXPECT_EQ(readBytes(dir.host("PWINDEX.INS")), indexRecord("Alpha"));

    const int16_t file = rv::OPENSEQFILE("PWINDEX.INS", 0);
    ASSERT_GE(file, 0);
    char buffer[44];
    EXPECT_EQ(rv::READINDEXFILE(file, buffer, 44), 44);
    EXPECT_EQ(rv::READFILE(file, buffer, 44), 0);
    EXPECT_EQ(rv::CLOSEFILE(file), 0);

    const int16_t plain = rv::OPENSEQFILE("PWINDEX.INS", 1);
    ASSERT_GE(plain, 0);
    EXPECT_EQ(rv::WRITEFILE(plain, "Z", 1), 1);
    EXPECT_EQ(rv::CLOSEFILE(plain), 0);
    EXPECT_EQ(readBytes(dir.host("PWINDEX.INS"))[0], 'Z');
    EXPECT_EQ(rv::DELETEFILE("PWINDEX.INS"), 0);
    EXPECT_TRUE(recorder.boxes().empty());

    // A failure through a bound call shows the library's message with the bound set-up.
    EXPECT_EQ(rv::DELETEFILE("PWINDEX.INS"), -1);
    ASSERT_EQ(recorder.boxes().size(), 1u);
    EXPECT_EQ(recorder.boxes()[0].text, "Error when deleting file.");
    EXPECT_EQ(recorder.boxes()[0].owner, kOwner);
    EXPECT_EQ(recorder.boxes()[0].caption, kCaption);
}

TEST_F(ImportTest, UnbindingReturnsEveryCallToMinusOne) {
    ASSERT_TRUE(rv::bindRecvault());
    ASSERT_EQ(rv::CHANGEDIR(dir.dos().c_str()), 0);
    rv::unbindRecvault();
    EXPECT_FALSE(anyImportBound());
    EXPECT_EQ(rv::CHANGEDIR(dir.dos().c_str()), -1);
    EXPECT_TRUE(recorder.boxes().empty());
    // Binding again works.
    ASSERT_TRUE(rv::bindRecvault());
    EXPECT_EQ(rv::CHANGEDIR(dir.dos().c_str()), 0);
}

} // namespace
} // namespace recvault_test

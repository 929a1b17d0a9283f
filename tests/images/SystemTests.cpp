// The system seam: files opened as the loader and the writer need them, and the display depth.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

#include "Bytes.h"
#include "TempDir.h"
#include "images/System.h"

namespace {

// Checks the file class and the display depth functions against the real system, using files in a
// TempDir. A sys::File comes from openForReading or createForWriting, and failure shows through
// isOpen() rather than an exception. The Windows tests open the same file a second time, through
// sys::File or OtherHandle, to pin down what each kind of open lets others do. The depth override
// is shared state, so its test takes it back before ending.
TEST(File, MissingFileOrAFolderCannotBeOpenedForReading)
{
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "folder");
    struct Case {
        const char* name;
        std::string path;
    };
    // The folder needs a case of its own because POSIX lets a folder be opened read-only, so a
    // successful open alone does not prove that there is a file.
    const Case cases[] = {
        {"missing file", dir.file("missing.bmp")},
        {"folder", dir.file("folder")},
        {"empty name", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(sys::File::openForReading(c.path).isOpen());
    }
}

TEST(File, ReadsBackWhatWasWrittenAndStopsAtTheEnd)
{
    TempDir dir;
    std::string path = dir.file("data.bin");
    Bytes data(300);
    // The pattern repeats only after 256 bytes, so a second read that started again at the
    // beginning would give different bytes.
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = std::uint8_t(i * 7);
    {
        // The inner block closes the writer before the file is opened again; on Windows a file
        // being written refuses other opens.
        sys::File file = sys::File::createForWriting(path);
        ASSERT_TRUE(file.isOpen());
        EXPECT_EQ(file.write(data.data(), data.size()), data.size());
    }
    sys::File file = sys::File::openForReading(path);
    ASSERT_TRUE(file.isOpen());
    EXPECT_EQ(file.length(), 300);
    Bytes back(200);
    EXPECT_EQ(file.read(back.data(), 200), 200u);
    // Of 300 bytes 100 are left, so the read reports the smaller count and fills only the front of
    // the buffer. At the end of the file it returns 0.
    EXPECT_EQ(file.read(back.data(), 200), 100u);
    EXPECT_EQ(file.read(back.data(), 200), 0u);
    EXPECT_EQ(Bytes(back.begin(), back.begin() + 100), Bytes(data.begin() + 200, data.end()));
}

TEST(File, CreatingEmptiesAnExistingFile)
{
    TempDir dir;
    std::string path = dir.file("old.bin");
    writeFile(path, Bytes(50, 1));
    {
        sys::File file = sys::File::createForWriting(path);
        ASSERT_TRUE(file.isOpen());
        // The old 50 bytes must be gone as soon as the file is created, before anything is
        // written.
        EXPECT_EQ(file.length(), 0);
    }
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

TEST(File, CreatingInAMissingFolderFailsAndMakesNoFolder)
{
    TempDir dir;
    EXPECT_FALSE(sys::File::createForWriting(dir.file("missing") + "\\p.bmp").isOpen());
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
}

// The cut joins folder and prefix with a backslash; natively that must still name the folder.
TEST(File, BackslashSeparatesFolders)
{
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "sub");
    std::string path = dir.path().string() + "\\sub\\p.bin";
    {
        sys::File file = sys::File::createForWriting(path);
        ASSERT_TRUE(file.isOpen());
        EXPECT_EQ(file.write("abc", 3), 3u);
    }
    // Read back through a path built with native separators. This proves that the file lies inside
    // "sub" and is not a file with backslashes in its name.
    EXPECT_EQ(readFile((dir.path() / "sub" / "p.bin").string()), (Bytes{'a', 'b', 'c'}));
    EXPECT_EQ(sys::File::openForReading(path).length(), 3);
}

TEST(File, MovingHandsTheOpenFileOver)
{
    TempDir dir;
    writeFile(dir.file("a"), Bytes{'a'});
    writeFile(dir.file("b"), Bytes{'b', 'b'});
    sys::File first = sys::File::openForReading(dir.file("a"));
    sys::File second = std::move(first);
    // The source must give up the file, or two objects would own the same one.
    EXPECT_FALSE(first.isOpen());
    ASSERT_TRUE(second.isOpen());
    // Assigning to an object that already holds an open file must replace it: the length is now
    // that of "b", 2 bytes, not 1.
    second = sys::File::openForReading(dir.file("b"));
    EXPECT_EQ(second.length(), 2);
}

TEST(DisplayDepth, OverrideHoldsUntilItIsTakenBack)
{
    sys::overrideDisplayDepth(8);
    EXPECT_EQ(sys::displayDepth(), 8);
    // Zero is not a depth but removes the override, after which displayDepth() follows the system
    // again.
    sys::overrideDisplayDepth(0);
    EXPECT_EQ(sys::displayDepth(), sys::systemDisplayDepth());
#ifdef _WIN32
    int depth = sys::systemDisplayDepth();
    EXPECT_TRUE(depth == 1 || depth == 4 || depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32)
        << depth;
#else
    EXPECT_EQ(sys::systemDisplayDepth(), 32);
#endif
}

#ifdef _WIN32

// A handle of the test's own, closed when it goes.
class OtherHandle {
public:
    OtherHandle(const std::string& path, DWORD access, DWORD share)
        : handle_(CreateFileA(path.c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))
    {
    }
    ~OtherHandle()
    {
        if (isOpen())
            CloseHandle(handle_);
    }
    // A copy would close the same handle a second time in its destructor.
    OtherHandle(const OtherHandle&) = delete;
    OtherHandle& operator=(const OtherHandle&) = delete;
    bool isOpen() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

// Windows compares a new open with the existing ones in both directions. A test handle that shares
// everything adds no refusal of its own, so a refused open is due to the sharing chosen by
// sys::File.
constexpr DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

TEST(Windows, AnsiCodePageIs1251)
{
    // The ANSI functions such as CreateFileA read path bytes in this code page, so the test run
    // depends on it.
    EXPECT_EQ(GetACP(), 1251u);
}

TEST(File, FileHeldOpenForWritingCannotBeOpenedForReading)
{
    TempDir dir;
    std::string path = dir.file("in.bmp");
    writeFile(path, Bytes(10, 1));
    OtherHandle writer(path, GENERIC_WRITE, shareAll);
    ASSERT_TRUE(writer.isOpen());
    // The writer shares everything, so the refusal shows that openForReading itself does not
    // tolerate a writer.
    EXPECT_FALSE(sys::File::openForReading(path).isOpen());
}

TEST(File, FileOpenForReadingCanBeReadByOthersButNotWritten)
{
    TempDir dir;
    std::string path = dir.file("in.bmp");
    writeFile(path, Bytes(10, 1));
    sys::File loading = sys::File::openForReading(path);
    ASSERT_TRUE(loading.isOpen());
    EXPECT_TRUE(sys::File::openForReading(path).isOpen());
    // Each temporary handle closes at the end of its statement and so cannot affect the next
    // check; only `loading` stays open.
    EXPECT_TRUE(OtherHandle(path, GENERIC_READ, shareAll).isOpen());
    EXPECT_FALSE(OtherHandle(path, GENERIC_WRITE, shareAll).isOpen());
}

TEST(File, FileBeingSavedCannotBeOpenedByOthers)
{
    TempDir dir;
    std::string path = dir.file("out.bmp");
    sys::File saving = sys::File::createForWriting(path);
    ASSERT_TRUE(saving.isOpen());
    // Even a reader that shares everything is refused, so nobody can see a half-written file.
    EXPECT_FALSE(OtherHandle(path, GENERIC_READ, shareAll).isOpen());
    EXPECT_FALSE(sys::File::openForReading(path).isOpen());
}

#endif

}  // namespace

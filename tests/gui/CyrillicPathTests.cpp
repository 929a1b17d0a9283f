// Paths as Russian users' folders and files carry them, Cyrillic letters and spaces,
// through the cut, the pickers and the error box: on disk by their wide names, in the
// fields as the code page's bytes.

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PieceFiles.h"
#include "PickerTest.h"

namespace {

constexpr UINT russianCodePage = 1251;

// A user's folder and picture.
const std::wstring picturesFolder = L"Мои картинки";
const std::wstring pictureName = L"исходник.bmp";

std::string converted(const std::wstring& wide, UINT codePage)
{
    std::string text(wide.size() * 4, '\0');
    text.resize(std::size_t(WideCharToMultiByte(codePage, 0, wide.data(), int(wide.size()), text.data(), int(text.size()), nullptr, nullptr)));
    return text;
}

// The text a user types for it into the program's fields.
std::string ansi(const std::wstring& wide)
{
    return converted(wide, CP_ACP);
}

// UTF-8, which a failed check prints as letters.
std::vector<std::string> utf8Sorted(const std::vector<std::wstring>& names)
{
    std::vector<std::string> texts;
    for (const std::wstring& name : names)
        texts.push_back(converted(name, CP_UTF8));
    std::sort(texts.begin(), texts.end());
    return texts;
}

// The names a folder holds as they stand on disk: a name stored in another encoding
// reads back as other letters.
std::vector<std::string> namesOnDisk(const std::filesystem::path& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW entry{};
    const HANDLE first = FindFirstFileW((folder / L"*").c_str(), &entry);
    if (first == INVALID_HANDLE_VALUE)
        return {};
    const std::unique_ptr<void, decltype(&FindClose)> search(first, &FindClose);
    do {
        const std::wstring name = entry.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(name);
    } while (FindNextFileW(search.get(), &entry));
    return utf8Sorted(names);
}

class CyrillicPath : public PickerTest {
protected:
    void SetUp() override
    {
        // The narrow literals here and the program's texts are code page 1251 bytes.
        ASSERT_EQ(GetACP(), russianCodePage) << "run with LC_ALL=ru_RU.UTF-8";
        PickerTest::SetUp();
    }

    // A new folder below the scratch folder holding the source under the name `input`.
    ::testing::AssertionResult folderWithSource(const std::filesystem::path& folder, const std::wstring& input) const
    {
        if (!CreateDirectoryW(folder.c_str(), nullptr))
            return ::testing::AssertionFailure() << "cannot create \"" << converted(folder.wstring(), CP_UTF8) << "\": error " << GetLastError();
        if (!CopyFileW((dir_.path() / L"source.bmp").c_str(), (folder / input).c_str(), TRUE))
            return ::testing::AssertionFailure() << "cannot copy the source into the folder: error " << GetLastError();
        return ::testing::AssertionSuccess();
    }
};

TEST_F(CyrillicPath, CutReadsTheSourceAndWritesThePiecesUnderTheNamesTyped)
{
    ASSERT_EQ(gui::displayDepth(), 32) << "the expected pieces are those of a 32-bit display";
    struct Case {
        const char* name;
        std::wstring folder, input, prefix;
    };
    const Case cases[] = {
        {"letters and a space in every name", picturesFolder, pictureName, L"кусок "},
        // Ё and ё stand outside the run of the other letters in both encodings.
        {"Ё and ё, and the alphabet's ends А and я", L"Ёлка", L"ёж.bmp", L"АЯя"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(gui::utf8(c.name));
        const std::filesystem::path folder = dir_.path() / c.folder;
        ASSERT_TRUE(folderWithSource(folder, c.input));
        const auto pieceName = [&](int number) { return c.prefix + std::to_wstring(number) + L".bmp"; };
        fill({ansi((folder / c.input).wstring()), ansi(folder.wstring()), ansi(c.prefix), "10", "10"});
        clickOn(Control::Button1);

        std::vector<std::wstring> expected{c.input};
        for (int number = 1; number <= (sourceWidth + 9) / 10; ++number)
            expected.push_back(pieceName(number));
        // Before the pieces are read by their right names: a name written wrong shows here.
        gui::waitUntil([&] { return namesOnDisk(folder).size() >= expected.size(); });
        EXPECT_EQ(namesOnDisk(folder), utf8Sorted(expected));
        expectPiecesOfTheSource(32, Control::Button1, [&](int number) { return folder / pieceName(number); });
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(text(Control::Edit2), ansi(folder.wstring()) + "\\");
    }
}

TEST_F(CyrillicPath, PickersPutTheCyrillicPathPickedIntoTheField)
{
    const std::filesystem::path folder = dir_.path() / picturesFolder;
    ASSERT_TRUE(folderWithSource(folder, pictureName));
    const std::string folderText = ansi(folder.wstring());
    struct Case {
        const char* name;
        Control field;
        std::function<void()> pick;
        std::string expected;
    };
    const Case cases[] = {
        {"a file named in its folder in the open-file dialog", Control::Edit1,
         [&] { pickIn(folderText, ansi(pictureName)); }, ansi((folder / pictureName).wstring())},
        {"the folder in the folder browser", Control::Edit2, [&] { pickFolder(folderText); }, folderText + "\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.pick();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(waitForText(c.field, c.expected));
    }
}

// The letters' bytes lie above 0x7F: read as signed chars they would fall below the
// period and the text would end without one.
TEST_F(CyrillicPath, FailedLoadShowsTheCyrillicPathAsTypedWithOnePeriod)
{
    CutInputs inputs = validInputs();
    inputs.inputFile = dir_.path().string() + "\\нет\\файл";
    fill(inputs);
    clickOn(Control::Button1);
    ASSERT_TRUE(closeErrorBox(applicationTitle, "Cannot open file " + inputs.inputFile + "."));
    EXPECT_FALSE(anyPieceWritten());
}

}  // namespace

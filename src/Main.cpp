/*
 * Turns clicks in the main window into work: two handlers fill the input and folder fields from
 * system dialogs, one closes the window, and one runs the cut. The cut never touches the form
 * directly; it goes through an adapter that forwards each call to the controls. The form also
 * hands out a table tying names to its components and handlers.
 */
#include "Main.h"

#include <windows.h>
#include <shlobj.h>

#include <cstdint>

#include "Cut.h"
#include "toolkit/Application.h"
#include "toolkit/Button.h"
#include "toolkit/Edit.h"
#include "toolkit/Handles.h"
#include "toolkit/Label.h"
#include "toolkit/OpenDialog.h"
#include "toolkit/SpeedButton.h"
#include "toolkit/UpDown.h"

TMainForm* MainForm = nullptr;

namespace {

// The cut's view of the main window: its fields and the application's message box.
class MainWindowInputs final : public CutWindow {
public:
    explicit MainWindowInputs(TMainForm& form) : form_(form) {}

    // Nothing is cached: each call reads the control anew, so the backslash cutImage adds through
    // setFolder shows in Edit2 and is there at its next folder() call.
    Text inputFile() override { return form_.Edit1->text(); }
    Text folder() override { return form_.Edit2->text(); }
    void setFolder(const Text& text) override { form_.Edit2->setText(text); }
    Text prefix() override { return form_.Edit3->text(); }
    std::int16_t pieceWidth() override { return form_.UpDown1->position(); }
    std::int16_t pieceHeight() override { return form_.UpDown2->position(); }
    int messageBox(const Text& text, const Text& caption, std::uint32_t style) override
    {
        return Application->messageBox(text, caption, style);
    }

private:
    TMainForm& form_;
};

}  // namespace

const PublishedNames& TMainForm::published() const
{
    // Built on the first call and shared by later ones. The strings are independent of the member
    // names, so renaming a member leaves its string as it was.
    static const Published<TMainForm> names = Published<TMainForm>()
        .field("Label1", &TMainForm::Label1)
        .field("SpeedButton1", &TMainForm::SpeedButton1)
        .field("Label2", &TMainForm::Label2)
        .field("SpeedButton2", &TMainForm::SpeedButton2)
        .field("Label3", &TMainForm::Label3)
        .field("Label4", &TMainForm::Label4)
        .field("Label5", &TMainForm::Label5)
        .field("Edit1", &TMainForm::Edit1)
        .field("Edit2", &TMainForm::Edit2)
        .field("Edit3", &TMainForm::Edit3)
        .field("Edit4", &TMainForm::Edit4)
        .field("UpDown1", &TMainForm::UpDown1)
        .field("Edit5", &TMainForm::Edit5)
        .field("UpDown2", &TMainForm::UpDown2)
        .field("OpenDialog1", &TMainForm::OpenDialog1)
        .field("Button1", &TMainForm::Button1)
        .field("Button2", &TMainForm::Button2)
        .handler("Button2Click", &TMainForm::Button2Click)
        .handler("SpeedButton1Click", &TMainForm::SpeedButton1Click)
        .handler("SpeedButton2Click", &TMainForm::SpeedButton2Click)
        .handler("Button1Click", &TMainForm::Button1Click);
    return names;
}

void TMainForm::Button2Click(TComponent*)
{
    close();
}

void TMainForm::SpeedButton1Click(TComponent*)
{
    if (OpenDialog1->execute())
        Edit1->setText(OpenDialog1->fileName());
}

void TMainForm::SpeedButton2Click(TComponent*)
{
    Text folder = BrowseForFolder();
    // Returning here keeps the folder already in Edit2, and back() below needs at least one
    // character.
    if (folder.empty())
        return;
    if (folder.back() != '\\')
        folder += '\\';
    Edit2->setText(folder);
}

void TMainForm::Button1Click(TComponent*)
{
    MainWindowInputs inputs(*this);
    cutImage(inputs);
}

Text BrowseForFolder()
{
    char path[MAX_PATH] = {};
    BROWSEINFOA request{};
    request.hwndOwner = MainForm->handle();
    request.pidlRoot = nullptr;
    request.pszDisplayName = path;  // the display name lands here and the path overwrites it
    request.lpszTitle = "Выбор директории";
    request.ulFlags = 0;
    request.lpfn = nullptr;
    request.lParam = 0;

    const TaskMemory<ITEMIDLIST> item(::SHBrowseForFolderA(&request));
    // On failure path may still hold the display name, so an empty text is returned instead of it.
    if (!item || !::SHGetPathFromIDListA(item.get(), path))
        return Text();
    return Text(path);
}

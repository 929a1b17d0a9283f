#pragma once

#include "images/Text.h"
#include "toolkit/Form.h"

class TButton;
class TEdit;
class TLabel;
class TOpenDialog;
class TSpeedButton;
class TUpDown;

// The main window: its layout, captions and settings come from the resource TMAINFORM;
// the class adds the references to its components and the four click handlers.
class TMainForm : public TForm {
public:
    explicit TMainForm(TApplication* owner) : TForm(owner) {}
    const char* className() const override { return "TMainForm"; }

    TLabel* Label1 = nullptr;
    TSpeedButton* SpeedButton1 = nullptr;
    TLabel* Label2 = nullptr;
    TSpeedButton* SpeedButton2 = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* Label5 = nullptr;
    TEdit* Edit1 = nullptr;
    TEdit* Edit2 = nullptr;
    TEdit* Edit3 = nullptr;
    TEdit* Edit4 = nullptr;
    TUpDown* UpDown1 = nullptr;
    TEdit* Edit5 = nullptr;
    TUpDown* UpDown2 = nullptr;
    TOpenDialog* OpenDialog1 = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;

    void Button2Click(TComponent* sender);
    void SpeedButton1Click(TComponent* sender);
    void SpeedButton2Click(TComponent* sender);
    void Button1Click(TComponent* sender);

protected:
    const PublishedNames& published() const override;
};

extern TMainForm* MainForm;

// The shell's folder browser, owned by the main window: the file-system path of the folder
// the user confirms, or an empty text on cancel or for an item without such a path.
Text BrowseForFolder();

#pragma once

#include "toolkit/Component.h"

// The system's open-file dialog, run modally over the whole program and owned by the
// application's window. Each run offers the file name last confirmed in it.
class TOpenDialog : public TComponent {
public:
    explicit TOpenDialog(TComponent& owner) : TComponent(&owner) {}
    const char* className() const override { return "TOpenDialog"; }

    // True when the user confirmed a file, which FileName then holds; false on cancel or
    // failure, which change nothing.
    bool execute();

    const Text& fileName() const { return fileName_; }
    int filterIndex() const { return filterIndex_; }
    bool readOnlyChosen() const { return readOnly_; }
    bool extensionDifferent() const { return extensionDifferent_; }

    // Takes Filter, FilterIndex, FileName, InitialDir, Title and DefaultExt, and the place
    // where the dialog's symbol stood when the layout was made (Left, Top), which does nothing.
    bool setProperty(const LayoutProperty& property, LayoutBinding& binding) override;

private:
    unsigned long flags() const;

    Text filter_;
    int filterIndex_ = 1;  // counts from 1
    Text fileName_;
    Text initialDir_;
    Text title_;
    Text defaultExt_;
    // Options: the read-only box hidden and the dialog resizable; the rest off. The two
    // reporting ones are written back after each confirmed run.
    bool hideReadOnly_ = true;
    bool enableSizing_ = true;
    bool readOnly_ = false;
    bool extensionDifferent_ = false;
};

/*
 * Maps the class names a layout may use to functions that create the components, so that a form
 * can be built from names in text.
 */
#include "toolkit/ComponentClasses.h"

#include "toolkit/Button.h"
#include "toolkit/Edit.h"
#include "toolkit/Form.h"
#include "toolkit/Label.h"
#include "toolkit/OpenDialog.h"
#include "toolkit/SpeedButton.h"
#include "toolkit/UpDown.h"

namespace {

// The layout applies its components to a form, their owner and parent.
template <class Control>
TComponent* makeControl(TComponent& form)
{
    // static_cast checks nothing at run time, so the component passed in must really be a TForm.
    return new Control(static_cast<TForm&>(form));
}

}  // namespace

const std::vector<ComponentClass>& componentClasses()
{
    static const std::vector<ComponentClass> classes = {
        {"TButton", makeControl<TButton>},
        {"TEdit", makeControl<TEdit>},
        {"TLabel", makeControl<TLabel>},
        {"TOpenDialog", [](TComponent& owner) -> TComponent* { return new TOpenDialog(owner); }},
        {"TSpeedButton", makeControl<TSpeedButton>},
        {"TUpDown", makeControl<TUpDown>},
    };
    return classes;
}

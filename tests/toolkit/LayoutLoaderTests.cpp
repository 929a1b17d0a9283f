// Applying a layout to a form: components made by class, named, owned, stored in their
// fields, their events bound by name; and every name the form does not know refused.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/LayoutLoader.h"

namespace {

using Calls = std::vector<std::string>;

// Notes what happens to it in a list the test holds, so order and lifetime show.
class FakeControl : public TComponent {
public:
    // The control keeps a reference to the list and writes to it even while being destroyed, so
    // the list must outlive the control and the form that owns it.
    FakeControl(TComponent& owner, Calls& calls) : TComponent(&owner), calls_(calls) {}
    // The base part is still whole while this body runs, so the name can still be read here.
    ~FakeControl() override { calls_.push_back("destroy " + name()); }
    const char* className() const override { return "TFakeControl"; }

    // Returns true for a name it takes and leaves the others to TComponent, whose answer ends in
    // the "has no property" error tested below. Partner and OnClick leave no note in the list, so
    // the expected calls do not show them.
    bool setProperty(const LayoutProperty& property, LayoutBinding& binding) override
    {
        if (property.name == "Left") {
            calls_.push_back(name() + ".Left=" + std::to_string(property.asNumber()));
        } else if (property.name == "Caption") {
            calls_.push_back(name() + ".Caption=" + property.asText());
        } else if (property.name == "Partner") {
            // The binding turns the stored name into a component already made for this form. Just
            // its address is kept, as the form owns it.
            partner = &binding.component(property);
        } else if (property.name == "OnClick") {
            // The binding looks the stored name up among the form's published handlers, so an
            // unknown name raises an error here and not at the click.
            onClick = binding.handler(property);
        } else {
            return TComponent::setProperty(property, binding);
        }
        return true;
    }
    void loaded() override { calls_.push_back("loaded " + name()); }

    TComponent* partner = nullptr;
    TNotifyEvent onClick;

private:
    Calls& calls_;
};

// Differs from its base by class name and C++ type alone. That is enough to test a field declared
// for one class and a layout line that names the other.
class FakeButton : public FakeControl {
public:
    using FakeControl::FakeControl;
    const char* className() const override { return "TFakeButton"; }
};

class FakeForm : public TComponent {
public:
    // A form has no owner here, so the test that makes it also ends its life, and its components
    // go with it.
    explicit FakeForm(Calls& calls) : TComponent(nullptr), calls_(calls) {}
    const char* className() const override { return "TFakeForm"; }

    bool setProperty(const LayoutProperty& property, LayoutBinding& binding) override
    {
        if (property.name != "Caption")
            return TComponent::setProperty(property, binding);
        calls_.push_back("form.Caption=" + property.asText());
        return true;
    }
    void loaded() override { calls_.push_back("loaded form"); }

    // Reads the sender's name, so it must be called with a real component.
    void Button1Click(TComponent* sender) { calls_.push_back("Button1Click from " + sender->name()); }
    void OtherClick(TComponent*) { calls_.push_back("OtherClick"); }

    // The loader fills these by name from the table in names(). They own nothing: the components
    // belong to the form as their owner, and a field stays null when the layout has no component
    // of that name.
    FakeControl* Edit1 = nullptr;
    FakeButton* Button1 = nullptr;

    // The table holds member pointers and no object, so one table, built at the first call, serves
    // every form of this class. A field or handler missing from it is unknown to a layout, even if
    // the class has it.
    static const Published<FakeForm>& names()
    {
        static const Published<FakeForm> table = Published<FakeForm>()
            .field("Edit1", &FakeForm::Edit1)
            .field("Button1", &FakeForm::Button1)
            .handler("Button1Click", &FakeForm::Button1Click)
            .handler("OtherClick", &FakeForm::OtherClick);
        return table;
    }

private:
    Calls& calls_;
};

Calls* madeCalls = nullptr;  // where the classes below note their calls

// A maker receives nothing but the form, so it reaches the list through madeCalls, which must be
// set before a layout is applied. The new component gets the form as its owner, and that is what
// later deletes it.
const std::vector<ComponentClass> classes = {
    {"TFakeControl", [](TComponent& form) -> TComponent* { return new FakeControl(form, *madeCalls); }},
    {"TFakeButton", [](TComponent& form) -> TComponent* { return new FakeButton(form, *madeCalls); }},
};

class LayoutLoader : public testing::Test {
protected:
    void SetUp() override { madeCalls = &calls; }
    void TearDown() override { madeCalls = nullptr; }

    // The whole text is read before anything is applied, so a line that cannot be read raises its
    // error while the form is still untouched.
    void apply(FakeForm& form, const std::string& text) { applyLayout(readLayout(text), form, classes, FakeForm::names()); }

    // The message of the ELayoutError that applying `text` to a fresh form raises.
    std::string applyError(const std::string& text)
    {
        FakeForm form(calls);
        try {
            apply(form, text);
        } catch (const ELayoutError& error) {
            return error.message();
        }
        // Differs from every expected message, so a layout that is wrongly accepted fails the
        // comparison.
        return "no error";
    }

    Calls calls;
};

// Edit1 stands before Button1 because Partner may name only a component from an earlier line.
const std::string goodLayout =
    "form MainForm TFakeForm\n"
    "    Caption: \"Main\"\n"
    "component Edit1 TFakeControl\n"
    "    Left: 88\n"
    "    Caption: \"first\"\n"
    "component Button1 TFakeButton\n"
    "    Partner: Edit1\n"
    "    OnClick: Button1Click\n"
    "    Left: 8\n";

TEST_F(LayoutLoader, BuildsComponentsInStoredOrderAndStoresThemInTheirFields)
{
    FakeForm form(calls);
    apply(form, goodLayout);

    EXPECT_EQ(form.name(), "MainForm");
    ASSERT_NE(form.Edit1, nullptr);
    ASSERT_NE(form.Button1, nullptr);
    EXPECT_EQ(form.Edit1->name(), "Edit1");
    EXPECT_EQ(form.Button1->name(), "Button1");
    EXPECT_EQ(form.Edit1->owner(), &form);
    EXPECT_EQ(form.components(), (std::vector<TComponent*>{form.Edit1, form.Button1}));
    EXPECT_EQ(form.Button1->partner, form.Edit1);
    // Properties are set in stored order, and loaded() runs only after the last of them, first for
    // the form and then for the components in the order they were made. A loaded() override can
    // therefore count on the whole layout being in place.
    EXPECT_EQ(calls, (Calls{"form.Caption=Main", "Edit1.Left=88", "Edit1.Caption=first", "Button1.Left=8",
                            "loaded form", "loaded Edit1", "loaded Button1"}));
}

TEST_F(LayoutLoader, EventCallsTheFormsHandlerOfTheStoredNameWithItsSender)
{
    FakeForm form(calls);
    apply(form, goodLayout);
    // Drops the notes made while loading, so that the click alone is compared.
    calls.clear();
    ASSERT_TRUE(form.Button1->onClick);
    form.Button1->onClick(form.Button1);
    EXPECT_EQ(calls, Calls{"Button1Click from Button1"});
}

TEST_F(LayoutLoader, UnknownNamesAreRefusedWithTheirLine)
{
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"unknown class", "form F TFakeForm\ncomponent Edit1 TFakeEdit\n", "Layout line 2: unknown class TFakeEdit"},
        {"unknown field", "form F TFakeForm\ncomponent Edit9 TFakeControl\n", "Layout line 2: TFakeForm has no field Edit9"},
        {"field of another class", "form F TFakeForm\ncomponent Button1 TFakeControl\n",
         "Layout line 2: field Button1 of TFakeForm is no TFakeControl"},
        {"unknown property of a component", "form F TFakeForm\ncomponent Edit1 TFakeControl\n    Top: 4\n",
         "Layout line 3: TFakeControl has no property Top"},
        {"unknown property of the form", "form F TFakeForm\n    Color: clRed\n", "Layout line 2: TFakeForm has no property Color"},
        {"unknown handler", "form F TFakeForm\ncomponent Button1 TFakeButton\n    OnClick: Button2Click\n",
         "Layout line 3: TFakeForm has no handler Button2Click"},
        {"handler given as a text", "form F TFakeForm\ncomponent Button1 TFakeButton\n    OnClick: \"Button1Click\"\n",
         "Layout line 3: OnClick takes a name"},
        {"reference to a later component",
         "form F TFakeForm\ncomponent Button1 TFakeButton\n    Partner: Edit1\ncomponent Edit1 TFakeControl\n",
         "Layout line 3: no component Edit1 before this line"},
        {"component named twice", "form F TFakeForm\ncomponent Edit1 TFakeControl\ncomponent Edit1 TFakeControl\n",
         "Layout line 3: second component named Edit1"},
        {"component named as the form", "form Edit1 TFakeForm\ncomponent Edit1 TFakeControl\n",
         "Layout line 2: second component named Edit1"},
        {"layout of another form class", "form F TOtherForm\n", "Layout line 1: layout of TOtherForm, not of TFakeForm"},
        {"value of the wrong kind", "form F TFakeForm\ncomponent Edit1 TFakeControl\n    Left: \"8\"\n",
         "Layout line 3: Left takes a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(applyError(c.text), c.message);
    }
}

TEST_F(LayoutLoader, ComponentsMadeBeforeAFailureGoWithTheForm)
{
    {
        FakeForm form(calls);
        EXPECT_THROW(apply(form, "form F TFakeForm\ncomponent Edit1 TFakeControl\ncomponent Button1 TFakeButton\n"
                                 "    Top: 1\n"),
                     ELayoutError);
        EXPECT_EQ(form.components().size(), 2u);
        calls.clear();
    }
    EXPECT_EQ(calls, (Calls{"destroy Button1", "destroy Edit1"}));
}

// The form is made with new so that the test can choose when it goes. Deleting the second control
// first leaves first and third, and deleting the form then destroys third before first. The form
// itself leaves no note.
TEST(Component, OwnerDestroysWhatItOwnsNewestFirst)
{
    Calls calls;
    auto* form = new FakeForm(calls);
    auto* first = new FakeControl(*form, calls);
    first->setName("first");
    auto* second = new FakeControl(*form, calls);
    second->setName("second");
    auto* third = new FakeControl(*form, calls);
    third->setName("third");
    EXPECT_EQ(form->findComponent("second"), second);
    EXPECT_EQ(form->findComponent("fourth"), nullptr);

    // One destroyed on its own leaves the owner's list, so it is not destroyed twice.
    delete second;
    EXPECT_EQ(form->components(), (std::vector<TComponent*>{first, third}));
    delete form;
    EXPECT_EQ(calls, (Calls{"destroy second", "destroy third", "destroy first"}));
}

}  // namespace

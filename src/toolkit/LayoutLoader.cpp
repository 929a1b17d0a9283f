/*
 * Turns a parsed layout into live components on a form. applyLayout fills in the form first, then
 * takes the stored components one at a time, and announces the end of loading once all of them
 * exist. FormBinding goes along with each setProperty call, so that a property can turn a handler
 * or component name into the real thing on that form. A name that cannot be resolved raises
 * ELayoutError with the line it was stored on, which ends the loading.
 */
#include "toolkit/LayoutLoader.h"

namespace {

class FormBinding final : public LayoutBinding {
public:
    FormBinding(TComponent& form, const PublishedNames& names) : form_(form), names_(names) {}

    TNotifyEvent handler(const LayoutProperty& property) override
    {
        const Text& name = property.asName();
        TNotifyEvent handler = names_.handler(form_, name);
        if (!handler)
            throw ELayoutError(property.line, Text(form_.className()) + " has no handler " + name);
        return handler;
    }

    // Components are made in stored order, so a property cannot refer to one that stands later in
    // the layout; that is why the message says "before this line".
    TComponent& component(const LayoutProperty& property) override
    {
        const Text& name = property.asName();
        TComponent* component = form_.findComponent(name);
        if (!component)
            throw ELayoutError(property.line, "no component " + name + " before this line");
        return *component;
    }

private:
    TComponent& form_;
    const PublishedNames& names_;
};

void setProperties(TComponent& component, const LayoutComponent& stored, LayoutBinding& binding)
{
    for (const LayoutProperty& property : stored.properties) {
        if (!component.setProperty(property, binding))
            throw ELayoutError(property.line, Text(component.className()) + " has no property " + property.name);
    }
}

const ComponentClass& classNamed(const std::vector<ComponentClass>& classes, const LayoutComponent& stored)
{
    for (const ComponentClass& candidate : classes) {
        if (stored.className == candidate.name)
            return candidate;
    }
    throw ELayoutError(stored.line, "unknown class " + stored.className);
}

void storeField(TComponent& form, const PublishedNames& names, const LayoutComponent& stored, TComponent& component)
{
    // The table tells a missing field from one of another class, so the message can say which of
    // the two has to be corrected.
    switch (names.storeField(form, stored.name, component)) {
    case PublishedNames::Store::Stored:
        return;
    case PublishedNames::Store::NoSuchField:
        throw ELayoutError(stored.line, Text(form.className()) + " has no field " + stored.name);
    case PublishedNames::Store::WrongClass:
        throw ELayoutError(stored.line, "field " + stored.name + " of " + form.className() + " is no " + stored.className);
    }
}

}  // namespace

void applyLayout(const Layout& layout, TComponent& form, const std::vector<ComponentClass>& classes,
                 const PublishedNames& names)
{
    // Checked before anything is changed, so a layout written for another class leaves the form as
    // it was.
    if (layout.form.className != form.className())
        throw ELayoutError(layout.form.line, "layout of " + layout.form.className + ", not of " + form.className());
    form.setName(layout.form.name);
    FormBinding binding(form, names);
    setProperties(form, layout.form, binding);

    for (const LayoutComponent& stored : layout.components) {
        // The form's own name is compared separately from its components' names: after "form
        // MainForm TMainForm", a line "component MainForm TEdit" is refused as well.
        if (form.findComponent(stored.name) || stored.name == form.name())
            throw ELayoutError(stored.line, "second component named " + stored.name);
        TComponent& component = *classNamed(classes, stored).create(form);
        component.setName(stored.name);
        setProperties(component, stored, binding);
        // Comes last, so a component whose properties fail to apply never reaches the form's
        // field.
        storeField(form, names, stored, component);
    }

    // Held back until every property is set and every component exists, because loaded() may
    // compute from them, as a label does when it measures its caption.
    form.loaded();
    for (TComponent* component : form.components())
        component->loaded();
}

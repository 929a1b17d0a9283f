#pragma once

#include <functional>
#include <vector>

#include "images/Text.h"

class TComponent;
struct LayoutProperty;

// A bound event: the handler of a form, given the component that raised it.
using TNotifyEvent = std::function<void(TComponent* sender)>;

// What a property may name while a layout is applied: a handler of the form, or a
// component made before it. Both raise ELayoutError for a name they do not know.
class LayoutBinding {
public:
    virtual TNotifyEvent handler(const LayoutProperty& property) = 0;
    virtual TComponent& component(const LayoutProperty& property) = 0;

protected:
    ~LayoutBinding() = default;
};

// Something with a name and an owner. The owner destroys what it owns, the newest first;
// a component destroyed on its own leaves its owner's list.
class TComponent {
public:
    explicit TComponent(TComponent* owner);
    virtual ~TComponent();
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    virtual const char* className() const { return "TComponent"; }
    TComponent* owner() const { return owner_; }
    const Text& name() const { return name_; }
    void setName(const Text& name) { name_ = name; }

    const std::vector<TComponent*>& components() const { return components_; }
    TComponent* findComponent(const Text& name) const;

    // Takes one stored property; false when the class has no property of that name.
    virtual bool setProperty(const LayoutProperty& property, LayoutBinding& binding);
    // Runs once the layout has set the properties of every component.
    virtual void loaded() {}

protected:
    // For owners that must outlive their components' destruction with all their parts.
    void destroyComponents();

private:
    TComponent* owner_;
    Text name_;
    std::vector<TComponent*> components_;
};

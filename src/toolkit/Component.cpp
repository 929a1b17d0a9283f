/*
 * Links components and owners both ways, so that a component deleted from either side also leaves
 * the owner's list.
 */
#include "toolkit/Component.h"

#include <algorithm>

TComponent::TComponent(TComponent* owner) : owner_(owner)
{
    if (owner_)
        owner_->components_.push_back(this);
}

TComponent::~TComponent()
{
    destroyComponents();
    if (owner_) {
        auto& siblings = owner_->components_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

TComponent* TComponent::findComponent(const Text& name) const
{
    // Direct components only, oldest first: the older of two namesakes is found.
    for (TComponent* component : components_) {
        if (component->name() == name)
            return component;
    }
    return nullptr;
}

bool TComponent::setProperty(const LayoutProperty&, LayoutBinding&)
{
    return false;
}

void TComponent::destroyComponents()
{
    while (!components_.empty()) {
        TComponent* component = components_.back();
        components_.pop_back();
        // Cleared so that the destructor does not search this list, which the component has
        // already left.
        component->owner_ = nullptr;
        delete component;
    }
}

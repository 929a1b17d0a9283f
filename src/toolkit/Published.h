#pragma once

#include <functional>
#include <vector>

#include "toolkit/Component.h"

// The names a form class publishes to its layout: the fields that receive its components
// and the handlers its events may be bound to.
class PublishedNames {
public:
    enum class Store { Stored, NoSuchField, WrongClass };

    virtual Store storeField(TComponent& form, const Text& name, TComponent& component) const = 0;
    // Empty when the form has no handler of that name.
    virtual TNotifyEvent handler(TComponent& form, const Text& name) const = 0;

protected:
    ~PublishedNames() = default;
};

// A form class's table, written out by name with member pointers:
//   Published<TMainForm>().field("Edit1", &TMainForm::Edit1).handler("Button1Click", &TMainForm::Button1Click)
template <class Form>
class Published final : public PublishedNames {
public:
    using Handler = void (Form::*)(TComponent* sender);

    template <class Component>
    Published& field(const char* name, Component* Form::*member)
    {
        fields_.push_back({name, [member](Form& form, TComponent& component) {
            auto* typed = dynamic_cast<Component*>(&component);
            if (typed)
                form.*member = typed;
            return typed != nullptr;
        }});
        return *this;
    }

    Published& handler(const char* name, Handler method)
    {
        handlers_.push_back({name, method});
        return *this;
    }

    Store storeField(TComponent& form, const Text& name, TComponent& component) const override
    {
        for (const Field& field : fields_) {
            if (name == field.name)
                return field.store(static_cast<Form&>(form), component) ? Store::Stored : Store::WrongClass;
        }
        return Store::NoSuchField;
    }

    TNotifyEvent handler(TComponent& form, const Text& name) const override
    {
        for (const HandlerEntry& entry : handlers_) {
            if (name == entry.name) {
                Form* target = &static_cast<Form&>(form);
                Handler method = entry.method;
                return [target, method](TComponent* sender) { (target->*method)(sender); };
            }
        }
        return nullptr;
    }

private:
    struct Field {
        const char* name;
        std::function<bool(Form&, TComponent&)> store;
    };
    struct HandlerEntry {
        const char* name;
        Handler method;
    };
    std::vector<Field> fields_;
    std::vector<HandlerEntry> handlers_;
};

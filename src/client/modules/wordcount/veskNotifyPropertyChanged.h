#pragma once

#include "modules/wordcount/veskEvent.h"
#include "modules/wordcount/veskEventArgs.h"

#include <string>

namespace vesk {

// A model whose property changes can be watched.
class IModel {
public:
    virtual ~IModel() = default;
    virtual void SubscribePropertyChanged(const Event<PropertyChangedEventArgs>::Handler& handler) = 0;
};

// A model that announces each property change with the property's name; the sender is the model.
class NotifyPropertyChanged : public IModel {
public:
    void SubscribePropertyChanged(const Event<PropertyChangedEventArgs>::Handler& handler) override
    {
        PropertyChanged.Subscribe(handler);
    }
    void RaisePropertyChanged(const std::wstring& name)
    {
        PropertyChangedEventArgs args;
        args.PropertyName = name;
        PropertyChanged.Raise(this, &args);
    }

    Event<PropertyChangedEventArgs> PropertyChanged;
};

}  // namespace vesk

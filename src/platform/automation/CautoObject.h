#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace automation {

class IautoObject;

// The types a member carries on the bus: 16-bit integers ("n", "q"), 32-bit integers ("i"), UTF-8
// text ("s") and objects (object paths; "/" stands for no object).
enum class AutoType { Void, Int16, UInt16, Int32, Text, Object };

// A value of a member: the member's type says which field counts (integers in number, text in text, an
// object, published by the server for the caller, in object; null for no object).
struct AutoValue {
    AutoValue() = default;
    AutoValue(int16_t n) : number(n) {}   // NOLINT: values convert where members answer
    AutoValue(uint16_t n) : number(n) {}  // NOLINT
    AutoValue(int32_t n) : number(n) {}   // NOLINT
    AutoValue(std::string s) : text(std::move(s)) {}  // NOLINT
    AutoValue(const char* s) : text(s) {}              // NOLINT
    AutoValue(std::shared_ptr<IautoObject> o) : object(std::move(o)) {}  // NOLINT

    int32_t number = 0;
    std::string text;
    std::shared_ptr<IautoObject> object;
};

// One method or property of an object's interface. A property's type is its value's; a method's is its
// result's (Void for none).
struct AutoMember {
    std::string name;
    bool property = false;
    AutoType type = AutoType::Void;
    std::vector<AutoType> params;
    bool writable = false;
};

// An interface as the bus introspects it: its full name and its members.
struct AutoInterface {
    std::string name;
    std::vector<AutoMember> members;
    const AutoMember* Find(const std::string& member) const;
};

// The answer of a member: a value, or an error number with its text (UTF-8). Error 0 is success.
struct AutoResult {
    AutoResult() = default;
    AutoResult(AutoValue v) : value(std::move(v)) {}  // NOLINT: a value is a successful result

    AutoValue value;
    int error = 0;
    std::string text;

    // Out of line: GCC 12 warns falsely of the variant when this is inlined.
    static AutoResult Fail(int code, std::string message);
};

// An object a client reaches over the bus. The server calls its members on the GUI thread with
// arguments already checked against the interface's types; text arrives and leaves as UTF-8.
class IautoObject {
public:
    virtual ~IautoObject() = default;
    virtual const AutoInterface& GetInterface() const = 0;
    virtual AutoResult Invoke(const std::string& method, const std::vector<AutoValue>& args) = 0;
    virtual AutoResult GetProperty(const std::string& property) = 0;
    // Called only for a property the interface marks writable.
    virtual AutoResult PutProperty(const std::string& property, const AutoValue& value);
    // The client let go of its last reference (Release or its disconnect).
    virtual void OnFinalRelease() {}
};

}  // namespace automation

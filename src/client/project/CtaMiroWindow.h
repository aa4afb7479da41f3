#pragma once

#include "automation/CautoObject.h"

class CtaMiroAppDoc;

// The main window as a script sees it ("Brennic.Automation.Window"): shown or hidden, and its status
// line. Reports no errors. GUI thread only.
class CtaMiroWindow : public automation::IautoObject {
public:
    static constexpr const char* kInterface = "Brennic.Automation.Window";

    explicit CtaMiroWindow(CtaMiroAppDoc& appDoc) : m_appDoc(appDoc) {}
    const automation::AutoInterface& GetInterface() const override;
    automation::AutoResult Invoke(const std::string& method, const std::vector<automation::AutoValue>& args) override;
    automation::AutoResult GetProperty(const std::string& property) override;
    automation::AutoResult PutProperty(const std::string& property, const automation::AutoValue& value) override;

private:
    CtaMiroAppDoc& m_appDoc;
};

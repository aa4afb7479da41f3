/*
 * Publishes the main window to scripts as one property and one method, and passes both on to the
 * host of the application document. Since the table in GetInterface has one entry of each kind,
 * the calls leave the name they are given unread.
 */
#include "CtaMiroWindow.h"

#include "CtaMiroAppDoc.h"
#include "ItaMiroAutoHost.h"

using automation::AutoInterface;
using automation::AutoResult;
using automation::AutoType;
using automation::AutoValue;

const AutoInterface& CtaMiroWindow::GetInterface() const
{
    static const AutoInterface itf{kInterface,
                                   {{"trpVisible", true, AutoType::Int16, {}, true},
                                    {"trmIndicateStatus", false, AutoType::Void, {AutoType::Text}, false}}};
    return itf;
}

AutoResult CtaMiroWindow::Invoke(const std::string&, const std::vector<AutoValue>& args)
{
    // The interface table declares one text argument; at() throws if the list is empty.
    m_appDoc.GetHost().SetStatusText(args.at(0).text);
    return {};
}

AutoResult CtaMiroWindow::GetProperty(const std::string&)
{
    return AutoValue(static_cast<int16_t>(m_appDoc.GetHost().IsMainWindowShown() ? 1 : 0));
}

AutoResult CtaMiroWindow::PutProperty(const std::string&, const AutoValue& value)
{
    m_appDoc.GetHost().ShowMainWindow(value.number != 0);
    return {};
}

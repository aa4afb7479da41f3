#include "xml/XmlParserPolicy.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <mutex>

namespace xml {

namespace {

// Every external entity, external DTD and XInclude goes through the loader: none is read.
// The parser reports the refusal as an entity it could not load.
xmlParserInputPtr RefuseExternalLoad(const char*, const char*, xmlParserCtxtPtr) { return nullptr; }

// Messages go into our error records only, never onto the program's standard error.
void DropGenericError(void*, const char*, ...) {}

}  // namespace

int ParseOptions() { return XML_PARSE_NONET; }

void InitParser()
{
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(RefuseExternalLoad);
    });
    // Both are per thread in libxml2.
    xmlSetGenericErrorFunc(nullptr, DropGenericError);
    xmlSetStructuredErrorFunc(nullptr, nullptr);
}

void CopyError(const _xmlError& from, int& kind, std::string& reason, int& line, int& column)
{
    kind = from.level == XML_ERR_WARNING ? 3 : from.level == XML_ERR_ERROR ? 1 : 2;
    reason = from.message ? from.message : "";
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r'))
        reason.pop_back();
    line = from.line;
    column = from.int2;
}

}  // namespace xml

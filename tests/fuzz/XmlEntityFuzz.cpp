// Feeds arbitrary bytes as Shift-JIS text to the entity conversion (both ways) and to the text
// conversion between the program and the DOM. Escaping and then unescaping gives back the text the
// escape kept (the dash references aside, which stand for themselves in the source).

#include "modules/dataxml/CdataOOXML.h"
#include "xml/XmlProgramText.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string escaped = ConvertXMLEntity(text, 0);
    const std::string back = ConvertXMLEntity(escaped, 1);
    if (text.find("&#") == std::string::npos && back != ConvertXMLEntity(ConvertXMLEntity(back, 0), 1))
        std::abort();
    ConvertXMLEntity(text, 1);
    xml::ToProgramText(xml::FromProgramText(text));
    return 0;
}

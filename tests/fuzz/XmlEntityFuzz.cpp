// Feeds arbitrary bytes as Shift-JIS text to the entity conversion (both ways) and to the text
// conversion between the program and the DOM. Once a text has been through both (bytes that are no
// Shift-JIS character dropped), escaping and unescaping it again gives it back unchanged, unless it
// holds a numeric reference, which escaping leaves alone and unescaping may turn into a dash.

#include "modules/dataxml/CdataOOXML.h"
#include "xml/XmlProgramText.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string escaped = ConvertXMLEntity(text, 0);
    const std::string back = ConvertXMLEntity(escaped, 1);
    if (back.find("&#") == std::string::npos && back != ConvertXMLEntity(ConvertXMLEntity(back, 0), 1))
        std::abort();
    ConvertXMLEntity(text, 1);
    xml::ToProgramText(xml::FromProgramText(text));
    return 0;
}

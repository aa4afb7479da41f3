#pragma once

#include "xml/XmlResult.h"

#include <filesystem>
#include <string_view>

namespace xml {

// The receiver of a SAX parse: character data as it comes (UTF-8, CDATA sections included) and every
// error, fatal error and warning.
class XmlSaxHandler {
public:
    virtual ~XmlSaxHandler() = default;
    virtual void Characters(std::string_view utf8) = 0;
    virtual void Error(const XmlParseError& error) = 0;
};

// Streams a file through libxml2's SAX2 parser under the same rules as XmlDocument (no network, no
// external load, no entity substitution, libxml2's limits). Not thread-safe; one parse at a time.
class XmlSaxReader {
public:
    // kOk when the file parsed to its end without an error; kErrorFileUnreadable when it
    // cannot be read; else the code of its first error (reported to the handler as well).
    int32_t ParseFile(const std::filesystem::path& path, XmlSaxHandler& handler);
};

}  // namespace xml

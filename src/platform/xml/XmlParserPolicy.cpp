#include "xml/XmlParserPolicy.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>

#include <mutex>

namespace xml {

namespace {

thread_local const std::vector<std::filesystem::path>* t_folders = nullptr;

// A local file named by the URL when it lies inside one of the allowed folders, else empty.
std::filesystem::path AllowedFile(const char* url)
{
    if (!t_folders || !url)
        return {};
    std::string name = url;
    if (name.compare(0, 7, "file://") == 0)
        name.erase(0, 7);
    else if (name.find("://") != std::string::npos)
        return {};
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::weakly_canonical(name, ec);
    if (ec)
        return {};
    for (const std::filesystem::path& folder : *t_folders) {
        const std::filesystem::path base = std::filesystem::weakly_canonical(folder, ec);
        if (ec)
            continue;
        auto f = file.begin();
        auto b = base.begin();
        for (; b != base.end() && !b->empty() && f != file.end() && *b == *f; ++b, ++f) {}
        if ((b == base.end() || b->empty()) && f != file.end() && std::filesystem::is_regular_file(file, ec))
            return file;
    }
    return {};
}

// Every external entity, external DTD and XInclude goes through the loader: none is read, except
// from the folders a validating parse allows. The parser reports the refusal as an entity it could
// not load.
xmlParserInputPtr RefuseExternalLoad(const char* url, const char*, xmlParserCtxtPtr context)
{
    const std::filesystem::path file = AllowedFile(url);
    if (file.empty())
        return nullptr;
    return xmlNewInputFromFile(context, file.c_str());
}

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

XmlLoadFolders::XmlLoadFolders(const std::vector<std::filesystem::path>& folders) { t_folders = &folders; }

XmlLoadFolders::~XmlLoadFolders() { t_folders = nullptr; }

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

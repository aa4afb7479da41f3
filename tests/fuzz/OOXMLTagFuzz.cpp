// Feeds arbitrary bytes to the OOXML part rewriting: the input's first line (up to a NUL byte) is
// the ignore-tag table, the rest the part. The part goes through ReplacePreTag, ReplacePostTag and
// the text extraction.

#include "FuzzFile.h"
#include "modules/data/DdataFileEnv.h"
#include "modules/dataxml/CdataOOXML.h"

#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::filesystem::path base = FuzzBasePath() + "_ooxml";
    std::error_code ec;
    std::filesystem::create_directories(base / "common" / "DTD", ec);
    size_t split = 0;
    while (split < size && data[split] != 0)
        ++split;
    if (!WriteFuzzFile((base / "common" / "DTD" / "xmlignr.tbl").string(), data, split))
        return 0;
    const size_t rest = split < size ? split + 1 : size;
    const std::filesystem::path part = base / "part.xml";
    if (!WriteFuzzFile(part.string(), data + rest, size - rest))
        return 0;
    DdataFileEnv env;
    env.commonFolder = base / "common";
    CdataOOXML ooxml(env);
    ooxml.ReplacePreTag(part, base / "pre.xml");
    ooxml.ReplacePostTag(base / "pre.xml", base / "post.xml");
    ooxml.ExtractText(part, base / "text.txt", base / "log.txt");
    std::filesystem::remove_all(base, ec);
    return 0;
}

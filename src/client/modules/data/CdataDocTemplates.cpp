/*
 * Holds the template strings as line-feed-separated text and cuts single fields out of them, also
 * to build titles for untitled documents.
 */
#include "modules/data/CdataDocTemplates.h"

namespace CdataDocTemplates {

const char* TemplateString(unsigned resource)
{
    switch (resource) {
    case 611: return "\n無題-EJ\nEJ\n翻訳 ファイル (*.edh)\n.edh\nBrennic.DocEJ.4\nMirel Tolmeck EJ 翻訳ファイル";
    case 612: return "\n無題-JE\nJE\n翻訳 ファイル (*.jdh)\n.jdh\nBrennic.DocJE.4\nMirel Tolmeck JE 翻訳ファイル";
    case 613: return "\n無題\nMIR\n\n\nBrennic.App.4\nMirel Tolmeck";
    default: return "";
    }
}

std::string GetField(const std::string& text, Field field)
{
    std::size_t start = 0;
    // Each round steps past one separator. The string of 611 begins with a line feed, so field 0
    // is empty and field 1 is "無題-EJ".
    for (int i = 0; i < field; ++i) {
        start = text.find('\n', start);
        if (start == std::string::npos)
            return {};
        ++start;
    }
    const auto end = text.find('\n', start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string UntitledTitle(unsigned resource, int counter)
{
    return GetField(TemplateString(resource), kDocName) + std::to_string(counter + 1);
}

}  // namespace CdataDocTemplates

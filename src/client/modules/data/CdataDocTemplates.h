#pragma once

#include <string>

// The document templates' strings: for each kind of document its names, its file filter and the
// type identifier it is registered under.
namespace CdataDocTemplates {

// Fields of a template string, separated by "\n".
enum Field { kWindowTitle, kDocName, kFileNewName, kFilterName, kFilterExt, kRegFileTypeId, kRegFileTypeName };

// The template string of resource 611 (EJ), 612 (JE) or 613 (HTML); empty for any other id.
const char* TemplateString(unsigned resource);
// One field of a template string (empty when missing).
std::string GetField(const std::string& text, Field field);
// The title of the nth untitled document (counter from 0): the document name and counter + 1.
std::string UntitledTitle(unsigned resource, int counter);

}  // namespace CdataDocTemplates

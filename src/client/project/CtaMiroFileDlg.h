#pragma once

#include <cstdint>
#include <string>

class CtaMiroDoc;
class wxWindow;

// The file dialogs of the translation documents (CfileCustomOpenDlg): the toolkit's chooser with
// the folder and filter of the command's last use, and the direction, encoding, filters, scripts,
// tag filter and defined-word choice. What a choice means is the dialog model's.

struct CtaMiroOpenChoice {
    std::string path;
    int32_t type = 0;
    int32_t codePage = 0;
    int direction = -1;
    std::string preFilter;
    std::string runner;
    std::string script;
    int32_t tagFilterId = -1;
    bool extractDefword = false;
    bool convertText = true;
};
// Open (insert: the caret's document of the direction takes the file). filterIndex 0: the one
// used last. False when cancelled.
bool CtaMiroRunOpenDialog(wxWindow* parent, bool insert, CtaMiroOpenChoice& choice, int direction = -1,
                          int filterIndex = 0);

struct CtaMiroSaveAsChoice {
    std::string path;
    int32_t type = 0;
    int32_t codePage = 0;
    std::string postFilter;
    std::string runner;
    std::string script;
    bool openAfterSave = false;
};
// Save As for the document. filterIndex 0: the one used last. False when cancelled.
bool CtaMiroRunSaveAsDialog(CtaMiroDoc& doc, CtaMiroSaveAsChoice& choice, int filterIndex = 0);
// "Open after saving": the saved file with the desktop's application, a pair text through its HTML
// page in the work folder.
void CtaMiroOpenAfterSave(const CtaMiroSaveAsChoice& choice, int direction);

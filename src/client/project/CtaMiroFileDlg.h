#pragma once

#include <cstdint>
#include <string>

class CtaMiroDoc;
class wxWindow;

// The file dialogs of the translation documents: the toolkit's file dialog with one more row of
// controls, the direction and the encoding on opening, the encoding on saving. What a choice means
// is the dialog model's (CdocFileDialogModel).

struct CtaMiroOpenChoice {
    std::string path;
    int32_t type = 0;
    int32_t codePage = 0;
    int direction = -1;
};
// Open (insert: the caret's document takes the file). False when cancelled.
bool CtaMiroRunOpenDialog(wxWindow* parent, bool insert, CtaMiroOpenChoice& choice);

struct CtaMiroSaveAsChoice {
    std::string path;
    int32_t type = 0;
    int32_t codePage = 0;
};
// Save As for the document. False when cancelled.
bool CtaMiroRunSaveAsDialog(CtaMiroDoc& doc, CtaMiroSaveAsChoice& choice);

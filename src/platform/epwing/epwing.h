#pragma once

// libepwing.so: the EPWING electronic-dictionary window that the dictionary pane's "外部辞書" tab
// hosts. The program loads the library by its absolute path beside the program file, never by a
// bare name, and binds these entry points with dlsym. All of them run on the GUI thread.
//
// Text crosses in the encoding named by the last argument: "Shift_JIS", "EUC-JP" or "UTF-8" (case
// does not matter); any other name is an error (-1). Every buffer is NUL-terminated and cut at a
// character boundary to its size; nothing is written past the size given.

extern "C" {

// The books folder ("<user>/epwing/"): each folder in it that holds a catalog is a book, and so is
// the folder itself. Read when the window is created; a window made before keeps its books.
// Optional for the host: without it the window has no books and says where to put them.
void SetEpwingBookFolder(const char* folder);

// Creates the window (keyword box, look-up button and entry text) as a child of parent, a
// wxWindow*, and returns it as a wxWindow* (the host sizes it with SetSize), or null when parent is
// null. The window goes with its parent; a second call replaces the window the calls below reach.
// notifyMessage names the message for a word registered in a user dictionary: this window
// registers no words, so it is never sent.
void* createEpwingDlg(void* parent, const char* notifyMessage);

// Puts keyword in the keyword box and looks it up. 1 when accepted, -1 without a window or with a
// null keyword or unknown encoding.
int SetKeyword(const char* keyword, const char* encoding);

// Copies the keyword box's word into keyword (keywordSize bytes with the NUL). 1 when a word was
// copied, 0 when the box is empty (keyword becomes ""), -1 without a window, with a null buffer, a
// size below 1 or an unknown encoding (the buffer is then left unchanged).
int GetKeyword(char* keyword, int keywordSize, const char* encoding);

// GetKeyword, and the translation of the word: the first entry found for it, without its headword
// line, its lines joined by "; ". translationSize is the translation buffer's size: 0 writes nothing
// there (translation may then be null). The translation is empty when the box no longer holds the
// word last looked up. Returns as GetKeyword; a negative translationSize, or a null translation
// with a positive size, is an error too.
int GetKeyword2(char* keyword, int keywordSize, char* translation, int translationSize, const char* encoding);

// Looks up the keyword box's word again: the number of entries found, 0 for none or an empty box,
// -1 without a window.
int LookupKeyword(void);

}  // extern "C"

// What the host binds.
using EpwingSetBookFolderFn = void (*)(const char*);
using EpwingCreateDlgFn = void* (*)(void*, const char*);
using EpwingSetKeywordFn = int (*)(const char*, const char*);
using EpwingGetKeywordFn = int (*)(char*, int, const char*);
using EpwingGetKeyword2Fn = int (*)(char*, int, char*, int, const char*);
using EpwingLookupKeywordFn = int (*)();

constexpr const char* kEpwingLibraryFile = "libepwing.so";

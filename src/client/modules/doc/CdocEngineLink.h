#pragma once

class CdataAppParam;
class CdataDocParam;
class CengineAccessBase;
class IdocEngineAccess;

// What a translation document does with its window's engine and style, apart from the window.
namespace CdocEngineLink {

// Connects the window anew and marks the connection idle again, as after a document change: the
// access Connect returned stays the window's and keeps serving its requests. Null when the engine
// access has no connection for that direction.
CengineAccessBase* Reconnect(IdocEngineAccess& access, int direction, const void* window, int timeoutMs);

// load: the parameters take the style the settings keep for the direction. Otherwise a web-search
// document hands its style name back to the settings; any other document leaves both alone.
void SyncStyle(CdataAppParam& settings, CdataDocParam& param, int direction, bool load, bool webSearchDoc);

}  // namespace CdocEngineLink

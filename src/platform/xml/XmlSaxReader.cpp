/*
 * Streams an XML file through libxml2's push parser and passes its character data and errors to a
 * handler, without building a tree of elements. ParseFile keeps the handler, the URL and the first
 * error in a SaxState, which the callbacks reach through a thread-local pointer. That pointer
 * holds one parse per thread, so a handler must not start another from a callback.
 */
#include "xml/XmlSaxReader.h"

#include "xml/XmlParserPolicy.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <fstream>
#include <memory>

namespace xml {

namespace {

struct SaxState {
    XmlSaxHandler* handler = nullptr;
    std::string url;
    int32_t firstError = kOk;
};

// The parse of this thread. Entity content is parsed in a context of its own, so callbacks cannot
// find the state through their context.
thread_local SaxState* t_state = nullptr;

SaxState* StateOf(void*) { return t_state; }

// libxml2 may split one run of text over several calls, so a handler that needs it whole has to
// join the pieces.
void OnCharacters(void* ctx, const xmlChar* text, int length)
{
    StateOf(ctx)->handler->Characters(std::string_view(reinterpret_cast<const char*>(text), static_cast<size_t>(length)));
}

void OnError(void* ctx, xmlErrorPtr error)
{
    SaxState* state = StateOf(ctx);
    if (!state || !error)
        return;
    XmlParseError record;
    CopyError(*error, record.kind, record.reason, record.line, record.column);
    // The base's low twelve bits are zero, so libxml2's number fits there: error 76 gives
    // 0xC00CE04C.
    record.code = static_cast<int32_t>(static_cast<uint32_t>(kParseErrorBase) | (error->code & 0xFFF));
    record.url = state->url;
    if (state->firstError == kOk && record.kind != 3)
        state->firstError = record.code;
    state->handler->Error(record);
}

// Elements, comments and instructions carry nothing the reader reports; the document the default
// handlers start holds only the internal subset's declarations.
void IgnoreStartElement(void*, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**, int, int,
                        const xmlChar**)
{
}
void IgnoreEndElement(void*, const xmlChar*, const xmlChar*, const xmlChar*) {}
void IgnoreText(void*, const xmlChar*) {}
void IgnoreInstruction(void*, const xmlChar*, const xmlChar*) {}

struct ContextFree {
    void operator()(xmlParserCtxtPtr ctxt) const
    {
        // xmlFreeParserCtxt leaves the document alone, so it is freed first.
        if (ctxt->myDoc)
            xmlFreeDoc(ctxt->myDoc);
        ctxt->myDoc = nullptr;
        xmlFreeParserCtxt(ctxt);
    }
};

}  // namespace

int32_t XmlSaxReader::ParseFile(const std::filesystem::path& path, XmlSaxHandler& handler)
{
    InitParser();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return kErrorFileUnreadable;
    xmlSAXHandler sax{};
    // Fills in the SAX2 defaults, so it has to precede the overrides below or it would undo them.
    xmlSAXVersion(&sax, 2);
    sax.startElementNs = IgnoreStartElement;
    sax.endElementNs = IgnoreEndElement;
    sax.characters = OnCharacters;
    sax.ignorableWhitespace = OnCharacters;
    sax.cdataBlock = OnCharacters;
    sax.comment = IgnoreText;
    sax.processingInstruction = IgnoreInstruction;
    sax.reference = nullptr;
    sax.serror = OnError;
    sax.error = nullptr;
    sax.warning = nullptr;
    sax.fatalError = nullptr;

    SaxState state;
    state.handler = &handler;
    state.url = path.string();
    char chunk[16384];
    // Four bytes let libxml2 detect the encoding; a shorter file skips the loop and goes straight
    // to the closing call.
    in.read(chunk, 4);
    std::unique_ptr<xmlParserCtxt, ContextFree> ctxt(
        xmlCreatePushParserCtxt(&sax, nullptr, chunk, static_cast<int>(in.gcount()), state.url.c_str()));
    if (!ctxt)
        return kErrorInvalidArgument;
    t_state = &state;
    struct Reset {
        ~Reset() { t_state = nullptr; }
    } reset;
    xmlCtxtUseOptions(ctxt.get(), ParseOptions());
    bool failed = false;
    // A file of 16388 bytes takes 4, then 16384, then an empty read that ends the loop.
    while (!failed && in) {
        in.read(chunk, sizeof chunk);
        const auto got = static_cast<int>(in.gcount());
        failed = got > 0 && xmlParseChunk(ctxt.get(), chunk, got, 0) != 0;
    }
    if (in.bad())
        return kErrorFileUnreadable;
    // Tells the parser the input is over, so an element still open is reported as an error.
    if (!failed)
        xmlParseChunk(ctxt.get(), nullptr, 0, 1);
    if (state.firstError == kOk && !ctxt->wellFormed)
        state.firstError = kParseErrorBase;
    return state.firstError;
}

}  // namespace xml

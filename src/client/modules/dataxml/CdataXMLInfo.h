#pragma once

#include "xml/XmlNode.h"

#include <cstdint>
#include <string>
#include <vector>

// Flag bits of a segment record.
enum : uint32_t {
    kXmlUnit = 0x0001,          // a connected element and its content (one unit, one sentence)
    kXmlInUnit = 0x0002,        // nested inside an element of a unit; tags of an element with content
    kXmlKept = 0x0004,          // markup kept unchanged
    kXmlRemoved = 0x0008,       // an element dropped from the translated output
    kXmlAttribute = 0x0010,     // a translatable attribute value
    kXmlMarkup = 0x0020,        // tag text or element source
    kXmlSource = 0x0040,        // inside a unit: the node's XML source, written as markup
    kXmlText = 0x0080,
    kXmlComment = 0x0100,
    kXmlCData = 0x0200,
    kXmlEntityRef = 0x0400,
    kXmlEmptyUnit = 0x0800,     // a connected element without child nodes
    kXmlSecondRecord = 0x1000,  // a node's second record; look-up by node passes over it
    kXmlTextBearing = 0x0390,   // text, comment, CDATA section or attribute
};

// Mark kinds of the outline tree.
enum : int {
    kXmlMarkTag = 1,
    kXmlMarkKept = 2,
    kXmlMarkRemoved = 3,
    kXmlMarkAttribute = 4,
    kXmlMarkUnit = 5,
};

// One piece of an XML document: the node it stands for, what kind of piece it is, and the lines of
// the pair document made from it (0 until the import fills them). Texts are Shift-JIS.
struct CdataXMLInfo {
    xml::XmlNode node;
    uint32_t flags = 0;
    int level = -1;
    std::string text;
    int32_t firstLine = 0;
    int32_t lastLine = 0;
    xml::XmlNode owner;  // the connected element of a unit's records; an ignored or removed element itself
};

// A mark of the outline tree: a node and its kind.
struct CdataXMLSubInfo {
    xml::XmlNode node;
    int kind = 0;
};

// One entry of the user tag table: which elements form units, stay unchanged or are dropped, and
// which attributes are translated.
struct CdataXMLTagTableInfo {
    int32_t id = 0;
    std::string title;
    bool check = false;
    std::vector<std::string> ConnectList;
    std::vector<std::string> IgnoreList;
    std::vector<std::string> RemoveList;
    std::vector<std::string> AttrList;
};

#pragma once

struct _xmlDoc;

// True when the document's DTD declares entities. Both XML layers refuse such
// documents, so that no input can expand without bound.
bool XmlDeclaresEntities(const _xmlDoc *doc);

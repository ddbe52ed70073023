// frames.h: frames on pages and their content.
#pragma once

struct Document;
struct Frame;

// Frees a frame's caption and content (picture or vector shape); the frame record stays.
void DisposeFrameContent(Document *doc, Frame *frame);

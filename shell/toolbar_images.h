// toolbar_images.h: the pictures of the document window's gadgets, drawn once per run in
// the system's look: a raised bevel with the button's mark, sunk and filled when selected.
#pragma once

struct Image;

// The picture of a slot's gadget, plain or selected; null for a slot without a picture
// (the scrollers and the page indicator).
const Image *DocGadgetImage(int slot, bool selected);

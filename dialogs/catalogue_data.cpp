// catalogue_data.cpp: the definitions of the dialog windows: gadgets on the 8 by 8 design
// grid, their tag lists (texts as GUI text numbers, label arrays as arrays), and the boxes
// that group them.
#include "dialogs/catalogue.h"

#include "dialogs/guitexts.h"

namespace {

// GadTools underlines the character that follows this marker in a gadget label, so the label texts
// must put '_' in front of their shortcut letter. The type is uintptr_t because the value goes
// straight into a tag's data field. The tag only draws the line; GadTools does not answer the key
// press itself, so the code that handles the window's keys has to match the letter to the gadget.
constexpr uintptr_t U = '_';
// Data for STRINGA_Justification. The INTEGER_KIND gadgets carry it so that their digits sit at
// the right edge; the STRING_KIND gadgets leave the tag out and keep the default left alignment.
constexpr uintptr_t kRight = GACT_STRINGRIGHT;
// Turns an entry of GUIArray into tag data for GTCY_Labels or GTMX_Labels. The index is not
// checked and must lie within GUIArray. The entry is read while the tag tables below are
// initialised, not when a window opens, so GUIArray must already hold its arrays by then and the
// tables keep the address found at that moment. GadTools walks such an array until it meets a null
// pointer, so each label array has to end with one.
uintptr_t Labels(int array) { return reinterpret_cast<uintptr_t>(GUIArray[array]); }

// Slot 0.
const GadgetDef GoToPageNGad[] = {
    {39, 32, 56, 14, 2, 0, PLACETEXT_IN, BUTTON_KIND},
    {130, 32, 64, 14, 3, 1, PLACETEXT_IN, BUTTON_KIND},
    {116, 4, 56, 14, 4, 2, PLACETEXT_LEFT, INTEGER_KIND},
};
// The tag lists lie end to end in one flat array, one list per gadget and in gadget order, each
// closed by TAG_DONE. The INTEGER_KIND gadget is third, so its tags are the ones after the second
// TAG_DONE. Adding a gadget without a list, or dropping a TAG_DONE, would hand every later gadget
// the tags of a neighbour. GTIN_MaxChars 5 lets the number run up to 99999.
const TagItem GoToPageGTags[] = {
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTIN_MaxChars, 5}, {STRINGA_Justification, kRight}, {TAG_DONE, 0},
};
// The frame starts at 2, 2 and the window is 4 wider: 229 + 4 = 233. The button row stands 2 below
// the frame, at 2 + 28 + 2 = 32, and the window ends 18 further down, at 50. The buttons share the
// free width evenly inside margins of 4: (233 - 8 - 56 - 64) / 3 = 35, so they start at 4 + 35 =
// 39 and 39 + 56 + 35 = 130. A changed width means working these numbers out again.
const BoxDef GoToPageBoxes[] = {{2, 2, 229, 28}};

// Slot 1.
const GadgetDef LineHeightNGad[] = {
    {34, 67, 56, 14, 2, 0, PLACETEXT_IN, BUTTON_KIND},
    {120, 67, 64, 14, 3, 1, PLACETEXT_IN, BUTTON_KIND},
    {100, 4, 44, 14, 6, 2, PLACETEXT_LEFT, INTEGER_KIND},
    {6, 22, 17, 9, 0, 3, PLACETEXT_RIGHT, MX_KIND},
};
// The fourth list belongs to the MX_KIND gadget. GTMX_Labels sets both the number of choices and
// their order, and the gadget reports a choice as an index into that array, so reordering
// Labels(0) changes what each index means. GTMX_Spacing 2 sets the gap between the choices, and
// GTMX_Scaled lets the button image follow the size in the gadget entry instead of a fixed size.
// The number field stops at three digits, 999.
const TagItem LineHeightGTags[] = {
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTIN_MaxChars, 3}, {STRINGA_Justification, kRight}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTMX_Labels, Labels(0)}, {GTMX_Spacing, 2}, {GTMX_Scaled, 1}, {TAG_DONE, 0},
};
// The frame has to cover the whole column of choices, which grows down from y = 22 by one row per
// label; the gadget height of 9 is that of a single button. A longer Labels(0) needs a taller
// frame, and then the buttons at 67 and the window height of 85 must grow by the same amount.
const BoxDef LineHeightBoxes[] = {{2, 2, 215, 63}};

// Slot 2.
const GadgetDef LineSpaceNGad[] = {
    {52, 32, 56, 14, 2, 0, PLACETEXT_IN, BUTTON_KIND},
    {157, 32, 64, 14, 3, 1, PLACETEXT_IN, BUTTON_KIND},
    {156, 4, 44, 14, 11, 2, PLACETEXT_LEFT, INTEGER_KIND},
};
// The two buttons need nothing but the underline marker. The number field has no GTIN_Number, so
// GadTools starts it at 0 unless another value is supplied when the window is opened or
// afterwards.
const TagItem LineSpaceGTags[] = {
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTIN_MaxChars, 3}, {STRINGA_Justification, kRight}, {TAG_DONE, 0},
};
// Here the even share does not divide cleanly: (274 - 8 - 56 - 64) / 3 is 48.67. The first button
// is rounded down to 4 + 48 = 52 and the second stands at 157, 49 after the first one ends at 108.
// The number field's label is drawn leftwards from x = 156, so the space before it belongs to the
// label, and a longer text needs a larger x.
const BoxDef LineSpaceBoxes[] = {{2, 2, 270, 28}};

// Slot 3.
const GadgetDef FindReplcNGad[] = {
    {13, 88, 64, 14, 13, 0, PLACETEXT_IN, BUTTON_KIND},
    {87, 88, 96, 14, 14, 1, PLACETEXT_IN, BUTTON_KIND},
    {193, 88, 64, 14, 15, 2, PLACETEXT_IN, BUTTON_KIND},
    {266, 88, 64, 14, 16, 3, PLACETEXT_IN, BUTTON_KIND},
    {108, 4, 200, 14, 17, 4, PLACETEXT_LEFT, STRING_KIND},
    {84, 19, 200, 14, 18, 5, PLACETEXT_LEFT, STRING_KIND},
    {6, 34, 26, 11, 19, 6, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {6, 46, 26, 11, 20, 7, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {6, 58, 120, 12, 0, 8, PLACETEXT_LEFT, TEXT_KIND},
    {340, 88, 56, 14, 21, 9, PLACETEXT_IN, BUTTON_KIND},
    {406, 88, 56, 14, 22, 10, PLACETEXT_IN, BUTTON_KIND},
    {6, 71, 26, 11, 23, 11, PLACETEXT_RIGHT, CHECKBOX_KIND},
};
// The lists follow the gadget numbers, not the screen: gadgets 9 and 10 are buttons in the bottom
// row beside the first four, yet their lists come after that of text gadget 8. That gadget has a
// border but no GTTX_Text, so it stays blank until a text is set. Both string fields take 36
// characters, while 200 pixels show fewer than 25 on the 8 wide grid, so longer input scrolls.
// GTCB_Scaled makes a checkbox follow its entry's size rather than a fixed one.
const TagItem FindReplcGTags[] = {
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 36}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 36}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GTTX_Border, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
};
// Six buttons share the row under this frame. Their widths add up to 64 + 96 + 64 + 64 + 56 + 56 =
// 400, which leaves (476 - 8 - 400) / 7 = 9.71 for each gap, so the first starts at 13 and the
// gaps are 9 or 10. With only 68 pixels free in all, a wider button text soon calls for a wider
// window.
const BoxDef FindReplcBoxes[] = {{2, 2, 472, 84}};

// Slot 4.
const GadgetDef ParagraphNGad[] = {
    {97, 145, 56, 14, 2, 0, PLACETEXT_IN, BUTTON_KIND},
    {246, 145, 88, 14, 25, 1, PLACETEXT_IN, BUTTON_KIND},
    {6, 4, 64, 14, 3, 2, PLACETEXT_IN, BUTTON_KIND},
    {78, 4, 17, 9, 0, 3, PLACETEXT_RIGHT, MX_KIND},
    {237, 4, 132, 14, 0, 4, PLACETEXT_LEFT, CYCLE_KIND},
    {6, 48, 84, 14, 0, 5, PLACETEXT_LEFT, CYCLE_KIND},
    {168, 48, 80, 14, 37, 6, PLACETEXT_LEFT, STRING_KIND},
    {302, 48, 80, 14, 38, 7, PLACETEXT_LEFT, STRING_KIND},
    {60, 64, 80, 14, 39, 8, PLACETEXT_LEFT, STRING_KIND},
    {148, 64, 44, 14, 0, 9, PLACETEXT_LEFT, INTEGER_KIND},
    {262, 64, 44, 14, 40, 10, PLACETEXT_LEFT, INTEGER_KIND},
    {6, 80, 26, 11, 41, 11, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {166, 80, 90, 12, 0, 12, PLACETEXT_LEFT, TEXT_KIND},
    {264, 80, 66, 12, 0, 13, PLACETEXT_LEFT, TEXT_KIND},
    {6, 94, 90, 12, 0, 14, PLACETEXT_LEFT, TEXT_KIND},
    {104, 94, 138, 12, 0, 15, PLACETEXT_LEFT, TEXT_KIND},
    {250, 94, 84, 14, 0, 16, PLACETEXT_LEFT, CYCLE_KIND},
    {342, 94, 84, 14, 0, 17, PLACETEXT_LEFT, CYCLE_KIND},
    {44, 110, 44, 14, 48, 18, PLACETEXT_LEFT, INTEGER_KIND},
    {118, 110, 44, 14, 49, 19, PLACETEXT_LEFT, INTEGER_KIND},
    {170, 110, 56, 14, 50, 20, PLACETEXT_IN, BUTTON_KIND},
    {234, 110, 56, 14, 50, 21, PLACETEXT_IN, BUTTON_KIND},
    {298, 110, 56, 14, 50, 22, PLACETEXT_IN, BUTTON_KIND},
    {362, 110, 56, 14, 51, 23, PLACETEXT_IN, BUTTON_KIND},
    {6, 126, 56, 14, 51, 24, PLACETEXT_IN, BUTTON_KIND},
    {70, 126, 56, 14, 51, 25, PLACETEXT_IN, BUTTON_KIND},
};
// Text gadgets 12 to 15 get their wording from GTTX_Text, where 42 to 45 are text numbers.
// GadTools expects a string address in that tag, so the numbers must be replaced by strings before
// a list reaches it. Gadgets 16 and 17 share Labels(4), so an index means the same in both.
// Gadgets 18 and 19 take two digits and start at 1 through GTIN_Number, where GadTools would
// otherwise start at 0. Gadget 9 has text number 0 and no underline marker.
const TagItem ParagraphGTags[] = {
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTMX_Labels, Labels(1)}, {GTMX_Spacing, 2}, {GTMX_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(2)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(3)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 8}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 8}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 8}, {TAG_DONE, 0},
    {GTIN_MaxChars, 3}, {STRINGA_Justification, kRight}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTIN_MaxChars, 3}, {STRINGA_Justification, kRight}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GTTX_Text, 42}, {TAG_DONE, 0},
    {GTTX_Text, 43}, {TAG_DONE, 0},
    {GTTX_Text, 44}, {TAG_DONE, 0},
    {GTTX_Text, 45}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(4)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(4)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTIN_MaxChars, 2}, {STRINGA_Justification, kRight}, {GTIN_Number, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTIN_MaxChars, 2}, {STRINGA_Justification, kRight}, {GTIN_Number, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
};
// Gadgets that follow each other in a row stand 8 apart. At y = 110 the 56 wide buttons are at
// 170, 234, 298 and 362; the next would start at 426 and cross the frame's right edge at 2 + 427 =
// 429, so the run continues at x = 6 in the row at y = 126.
const BoxDef ParagraphBoxes[] = {{2, 2, 427, 141}};

// Slot 5.
const GadgetDef LayoutNGad[] = {
    {117, 127, 56, 14, 2, 0, PLACETEXT_IN, BUTTON_KIND},
    {287, 127, 64, 14, 3, 1, PLACETEXT_IN, BUTTON_KIND},
    {6, 4, 26, 11, 53, 2, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {168, 4, 26, 11, 54, 3, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {6, 19, 26, 11, 55, 4, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {184, 19, 26, 11, 56, 5, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {6, 34, 26, 11, 57, 6, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {254, 34, 80, 14, 58, 7, PLACETEXT_LEFT, STRING_KIND},
    {108, 52, 80, 14, 59, 8, PLACETEXT_LEFT, STRING_KIND},
    {244, 52, 80, 14, 60, 9, PLACETEXT_LEFT, STRING_KIND},
    {380, 52, 80, 14, 61, 10, PLACETEXT_LEFT, STRING_KIND},
    {76, 70, 80, 14, 62, 11, PLACETEXT_LEFT, STRING_KIND},
    {228, 70, 80, 14, 63, 12, PLACETEXT_LEFT, STRING_KIND},
    {318, 70, 26, 11, 64, 13, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {6, 88, 50, 12, 0, 14, PLACETEXT_LEFT, TEXT_KIND},
    {66, 88, 130, 12, 0, 15, PLACETEXT_LEFT, TEXT_KIND},
    {206, 88, 26, 11, 67, 16, PLACETEXT_RIGHT, CHECKBOX_KIND},
};
// Gadgets 7 to 12 are string fields of at most 8 characters. STRING_KIND hands back plain text,
// which may be empty, so code that wants a number from them has to convert and check it, unlike
// with INTEGER_KIND. Text 65 is also shown by a text gadget of slot 32, so a new wording appears
// in both windows.
const TagItem LayoutGTags[] = {
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 8}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 8}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 8}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 8}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 8}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 8}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GTTX_Text, 65}, {TAG_DONE, 0},
    {GTTX_Text, 66}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
};
// Row neighbours stand 10 apart here: the text at x = 6 is 50 wide, so the next one starts at 66,
// and that one is 130 wide, so the checkbox starts at 206. Widening one of them shifts all that
// follow it in the row. The buttons get (469 - 8 - 120) / 3 = 113.67 between them, which gives 117
// and 287.
const BoxDef LayoutBoxes[] = {{2, 2, 465, 123}};

// Slot 6.
const GadgetDef PageSizeNGad[] = {
    {86, 100, 56, 14, 2, 0, PLACETEXT_IN, BUTTON_KIND},
    {224, 100, 64, 14, 3, 1, PLACETEXT_IN, BUTTON_KIND},
    {6, 4, 17, 9, 0, 2, PLACETEXT_RIGHT, MX_KIND},
    {52, 28, 80, 14, 71, 3, PLACETEXT_LEFT, STRING_KIND},
    {52, 46, 80, 14, 72, 4, PLACETEXT_LEFT, STRING_KIND},
    {6, 64, 122, 12, 0, 5, PLACETEXT_LEFT, TEXT_KIND},
    {6, 80, 74, 12, 0, 6, PLACETEXT_LEFT, TEXT_KIND},
    {142, 4, 114, 12, 0, 7, PLACETEXT_LEFT, TEXT_KIND},
    {142, 20, 17, 9, 0, 8, PLACETEXT_RIGHT, MX_KIND},
};
// There are two MX_KIND gadgets with arrays of their own, Labels(5) and Labels(6), so one choice
// is active in each group independently of the other. Text 75 belongs to gadget 7, which stands at
// x = 142, y = 4 right above the second group at y = 20 and reads as its heading. The fields for
// texts 71 and 72 hold 8 characters each.
const TagItem PageSizeGTags[] = {
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTMX_Labels, Labels(5)}, {GTMX_Spacing, 2}, {GTMX_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 8}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 8}, {TAG_DONE, 0},
    {GTTX_Text, 73}, {TAG_DONE, 0},
    {GTTX_Text, 74}, {TAG_DONE, 0},
    {GTTX_Text, 75}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTMX_Labels, Labels(6)}, {GTMX_Spacing, 2}, {GTMX_Scaled, 1}, {TAG_DONE, 0},
};
// The width of an MX_KIND gadget covers only the button, and PLACETEXT_RIGHT draws the choice
// texts to the right of it. The texts of Labels(6) therefore start beyond 142 + 17 = 159 and have
// to end before the frame's right edge at 2 + 371 = 373. No gadget entry records their length, so
// a longer translation must be checked against this by hand.
const BoxDef PageSizeBoxes[] = {{2, 2, 371, 96}};

// Slot 7.
const GadgetDef DispPrefsNGad[] = {
    {117, 168, 56, 14, 2, 0, PLACETEXT_IN, BUTTON_KIND},
    {287, 168, 64, 14, 3, 1, PLACETEXT_IN, BUTTON_KIND},
    {6, 4, 17, 9, 0, 2, PLACETEXT_RIGHT, MX_KIND},
    {127, 4, 17, 9, 0, 3, PLACETEXT_RIGHT, MX_KIND},
    {366, 4, 48, 14, 87, 4, PLACETEXT_LEFT, INTEGER_KIND},
    {60, 39, 48, 14, 88, 5, PLACETEXT_LEFT, INTEGER_KIND},
    {118, 39, 138, 12, 0, 6, PLACETEXT_LEFT, TEXT_KIND},
    {266, 39, 66, 12, 0, 7, PLACETEXT_LEFT, TEXT_KIND},
    {342, 39, 98, 12, 0, 8, PLACETEXT_LEFT, TEXT_KIND},
    {6, 57, 66, 12, 0, 9, PLACETEXT_LEFT, TEXT_KIND},
    {82, 57, 106, 12, 0, 10, PLACETEXT_LEFT, TEXT_KIND},
    {198, 57, 26, 11, 94, 11, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {6, 73, 26, 11, 95, 12, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {160, 73, 26, 11, 96, 13, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {258, 73, 26, 11, 97, 14, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {6, 88, 26, 11, 98, 15, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {246, 88, 116, 14, 99, 16, PLACETEXT_LEFT, CYCLE_KIND},
    {76, 106, 116, 14, 104, 17, PLACETEXT_LEFT, CYCLE_KIND},
    {202, 106, 116, 14, 0, 18, PLACETEXT_LEFT, CYCLE_KIND},
};
// Gadgets 6 to 10 are five plain texts in a row, numbers 89 to 93, followed by five checkboxes. If
// a text gadget is taken out without its list, the first checkbox receives GTTX_Text in place of
// GTCB_Scaled and the shift runs on to the end. The three cycle gadgets use separate arrays,
// Labels(9) to Labels(11). Both number fields stop at 9999.
const TagItem DispPrefsGTags[] = {
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTMX_Labels, Labels(7)}, {GTMX_Spacing, 2}, {GTMX_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTMX_Labels, Labels(8)}, {GTMX_Spacing, 2}, {GTMX_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTIN_MaxChars, 4}, {STRINGA_Justification, kRight}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTIN_MaxChars, 4}, {STRINGA_Justification, kRight}, {TAG_DONE, 0},
    {GTTX_Text, 89}, {TAG_DONE, 0},
    {GTTX_Text, 90}, {TAG_DONE, 0},
    {GTTX_Text, 91}, {TAG_DONE, 0},
    {GTTX_Text, 92}, {TAG_DONE, 0},
    {GTTX_Text, 93}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(9)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(10)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(11)}, {TAG_DONE, 0},
};
// The frame height plus 22 gives the window height, 164 + 22 = 186, the largest in the catalogue.
// Such a window cannot keep the usual top of 11 without reaching further down than the others; its
// top is 1, and 1 + 186 = 187 is the lowest bottom edge used by a window here.
const BoxDef DispPrefsBoxes[] = {{2, 2, 465, 164}};

// Slot 8.
const GadgetDef ItemFormNGad[] = {
    {118, 103, 56, 14, 2, 0, PLACETEXT_IN, BUTTON_KIND},
    {288, 103, 64, 14, 3, 1, PLACETEXT_IN, BUTTON_KIND},
    {6, 4, 17, 9, 0, 2, PLACETEXT_RIGHT, MX_KIND},
    {6, 61, 17, 9, 0, 3, PLACETEXT_RIGHT, MX_KIND},
    {317, 4, 44, 14, 121, 4, PLACETEXT_LEFT, INTEGER_KIND},
    {237, 22, 200, 14, 122, 5, PLACETEXT_LEFT, STRING_KIND},
    {221, 40, 200, 14, 123, 6, PLACETEXT_LEFT, STRING_KIND},
    {191, 58, 138, 12, 0, 7, PLACETEXT_LEFT, TEXT_KIND},
    {191, 74, 146, 12, 0, 8, PLACETEXT_LEFT, TEXT_KIND},
};
// The two MX_KIND gadgets stand in one column, the first from y = 4 and the second from y = 61. A
// choice added to Labels(12) makes the first group grow down towards the second, whose y then has
// to move. The two string fields take 30 characters each and scroll, since 200 pixels show fewer
// than 25.
const TagItem ItemFormGTags[] = {
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTMX_Labels, Labels(12)}, {GTMX_Spacing, 2}, {GTMX_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTMX_Labels, Labels(13)}, {GTMX_Spacing, 2}, {GTMX_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTIN_MaxChars, 3}, {STRINGA_Justification, kRight}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 30}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 30}, {TAG_DONE, 0},
    {GTTX_Text, 124}, {TAG_DONE, 0},
    {GTTX_Text, 125}, {TAG_DONE, 0},
};
// In the right half each row starts 4 below the end of the one before: the 14 high fields stand at
// 4, 22 and 40, the first text follows at 58, and as it is only 12 high the second one comes at
// 74. The button gaps are (471 - 8 - 120) / 3 = 114.33, hence 118 and 288.
const BoxDef ItemFormBoxes[] = {{2, 2, 467, 99}};

// Slot 9.
const GadgetDef TabPrefsNGad[] = {
    {40, 96, 56, 14, 2, 0, PLACETEXT_IN, BUTTON_KIND},
    {132, 96, 64, 14, 3, 1, PLACETEXT_IN, BUTTON_KIND},
    {36, 4, 116, 14, 127, 2, PLACETEXT_LEFT, CYCLE_KIND},
    {6, 20, 26, 11, 130, 3, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {44, 33, 64, 14, 131, 4, PLACETEXT_LEFT, STRING_KIND},
    {6, 49, 44, 14, 0, 5, PLACETEXT_LEFT, STRING_KIND},
    {6, 65, 162, 12, 0, 6, PLACETEXT_LEFT, TEXT_KIND},
    {6, 79, 122, 12, 0, 7, PLACETEXT_LEFT, TEXT_KIND},
};
// Gadget 5 is a string field for a single character, with text number 0 and no underline marker.
// It can hold one character or none, so the code that reads it has to cope with an empty string.
// Gadget 4 takes up to 6 characters as text. Texts 132 and 133 fill the two text gadgets at the
// foot of the frame.
const TagItem TabPrefsGTags[] = {
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(14)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 6}, {TAG_DONE, 0},
    {GTST_MaxChars, 1}, {TAG_DONE, 0},
    {GTTX_Text, 132}, {TAG_DONE, 0},
    {GTTX_Text, 133}, {TAG_DONE, 0},
};
// Rows are packed with 2 between them, so each y comes from the height of the row above: 4 + 14 +
// 2 = 20, 20 + 11 + 2 = 33, 33 + 14 + 2 = 49, then 65 and 79. The last text ends at 91, 3 above
// the frame's lower edge at 94. Changing one height moves all the rows below it.
const BoxDef TabPrefsBoxes[] = {{2, 2, 233, 92}};

// Slot 10.
const GadgetDef GeneralPrfNGad[] = {
    {63, 135, 56, 14, 2, 0, PLACETEXT_IN, BUTTON_KIND},
    {179, 135, 64, 14, 3, 1, PLACETEXT_IN, BUTTON_KIND},
    {6, 4, 26, 11, 135, 2, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {192, 4, 26, 11, 136, 3, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {6, 19, 26, 11, 137, 4, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {224, 19, 26, 11, 138, 5, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {132, 34, 108, 14, 139, 6, PLACETEXT_LEFT, CYCLE_KIND},
    {302, 135, 160, 14, 143, 7, PLACETEXT_IN, BUTTON_KIND},
    {250, 34, 40, 12, 0, 8, PLACETEXT_LEFT, TEXT_KIND},
    {306, 34, 64, 12, 0, 9, PLACETEXT_LEFT, NUMBER_KIND},
    {380, 34, 82, 12, 0, 10, PLACETEXT_LEFT, TEXT_KIND},
    {472, 34, 42, 12, 0, 11, PLACETEXT_LEFT, TEXT_KIND},
    {6, 52, 26, 11, 147, 12, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {168, 52, 26, 11, 148, 13, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {6, 67, 26, 11, 149, 14, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {318, 67, 124, 14, 150, 15, PLACETEXT_LEFT, CYCLE_KIND},
    {6, 85, 26, 11, 154, 16, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {216, 85, 26, 11, 155, 17, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {116, 100, 132, 14, 156, 18, PLACETEXT_LEFT, CYCLE_KIND},
};
// Gadget 7 is a third button of the bottom row although it is numbered among the settings. Gadget
// 8 starts with text 144 inside a border, a text that slots 11 and 19 use as well. Gadget 9 is a
// NUMBER_KIND display with a border and no GTNM_Number, so it shows 0 until a value is set; the
// user cannot edit it.
const TagItem GeneralPrfGTags[] = {
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(15)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GTTX_Text, 144}, {GTTX_Border, 1}, {TAG_DONE, 0},
    {GTNM_Border, 1}, {TAG_DONE, 0},
    {GTTX_Text, 145}, {TAG_DONE, 0},
    {GTTX_Text, 146}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(16)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(17)}, {TAG_DONE, 0},
};
// The third button is 160 wide, so the widths add up to 56 + 64 + 160 = 280 and each gap is (526 -
// 8 - 280) / 4 = 59.5. With rounding the buttons stand at 63, 179 and 302.
const BoxDef GeneralPrfBoxes[] = {{2, 2, 522, 131}};

// Slot 11.
const GadgetDef LocalePrfNGad[] = {
    {22, 65, 56, 14, 2, 0, PLACETEXT_IN, BUTTON_KIND},
    {96, 65, 64, 14, 3, 1, PLACETEXT_IN, BUTTON_KIND},
    {6, 4, 26, 11, 163, 2, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {178, 65, 56, 14, 164, 3, PLACETEXT_IN, BUTTON_KIND},
    {6, 19, 40, 12, 0, 4, PLACETEXT_LEFT, TEXT_KIND},
    {224, 4, 17, 9, 0, 5, PLACETEXT_RIGHT, MX_KIND},
    {224, 39, 154, 12, 0, 6, PLACETEXT_LEFT, TEXT_KIND},
    {252, 65, 88, 14, 169, 7, PLACETEXT_IN, BUTTON_KIND},
    {358, 65, 96, 14, 170, 8, PLACETEXT_IN, BUTTON_KIND},
};
// The buttons are gadgets 0, 1, 3, 7 and 8, so their lists are mixed with those of the settings
// and cannot be edited as one block. The choices of Labels(18) run down from y = 4 towards text
// gadget 6 at y = 39, and a longer array would run into it.
const TagItem LocalePrfGTags[] = {
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GTTX_Text, 144}, {GTTX_Border, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTMX_Labels, Labels(18)}, {GTMX_Spacing, 2}, {GTMX_Scaled, 1}, {TAG_DONE, 0},
    {GTTX_Text, 168}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
};
// Five buttons fit with no remainder: 56 + 64 + 56 + 88 + 96 = 360 and (476 - 8 - 360) / 6 = 18.
// They start at 22, 96, 178, 252 and 358, and the last ends at 454, which again leaves 18 plus the
// margin of 4.
const BoxDef LocalePrfBoxes[] = {{2, 2, 472, 61}};

// Slot 12.
const GadgetDef IOPrefsNGad[] = {
    {94, 158, 56, 14, 2, 0, PLACETEXT_IN, BUTTON_KIND},
    {240, 158, 64, 14, 3, 1, PLACETEXT_IN, BUTTON_KIND},
    {6, 4, 26, 11, 172, 2, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {152, 4, 26, 11, 173, 3, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {6, 19, 26, 11, 174, 4, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {6, 34, 26, 11, 175, 5, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {214, 34, 44, 14, 176, 6, PLACETEXT_LEFT, INTEGER_KIND},
    {6, 52, 26, 11, 177, 7, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {244, 67, 80, 14, 178, 8, PLACETEXT_LEFT, STRING_KIND},
    {140, 85, 140, 14, 179, 9, PLACETEXT_LEFT, CYCLE_KIND},
    {148, 103, 140, 14, 189, 10, PLACETEXT_LEFT, CYCLE_KIND},
    {6, 121, 26, 11, 190, 11, PLACETEXT_RIGHT, CHECKBOX_KIND},
};
// Cycle gadgets 9 and 10 both point at Labels(19), so they offer the same choices in the same
// order and an index has one meaning for both; only their labels, 179 and 189, differ. An entry
// added for one of them appears in the other too. Gadget 6 is limited to three digits and gadget 8
// to 8 characters of text.
const TagItem IOPrefsGTags[] = {
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTIN_MaxChars, 3}, {STRINGA_Justification, kRight}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 8}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(19)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(19)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
};
// With 154 + 22 = 176 the window just keeps the usual top, as 11 + 176 = 187. One more pixel of
// height would call for a smaller top in WindowCatalogue, as slots 7, 23, 25, 28, 30 and 34 have.
const BoxDef IOPrefsBoxes[] = {{2, 2, 395, 154}};

// Slot 13.
const GadgetDef PaletePrfNGad[] = {
    {84, 115, 56, 14, 2, 0, PLACETEXT_IN, BUTTON_KIND},
    {220, 115, 64, 14, 3, 1, PLACETEXT_IN, BUTTON_KIND},
    {108, 4, 96, 24, 192, 2, PLACETEXT_LEFT, PALETTE_KIND},
    {210, 4, 17, 9, 0, 3, PLACETEXT_RIGHT, MX_KIND},
    {6, 91, 74, 12, 0, 4, PLACETEXT_LEFT, TEXT_KIND},
    {170, 91, 100, 10, 201, 5, PLACETEXT_LEFT, SLIDER_KIND},
    {82, 104, 100, 10, 203, 6, PLACETEXT_LEFT, SLIDER_KIND},
    {256, 104, 100, 10, 204, 7, PLACETEXT_LEFT, SLIDER_KIND},
    {6, 115, 116, 14, 0, 8, PLACETEXT_LEFT, CYCLE_KIND},
};
// GTPA_Depth 3 makes the palette offer 2 to the power of 3 = 8 colours. The three sliders are
// alike, 0 to 15, so sixteen levels each, starting at 0. GTSL_LevelFormat holds the text number of
// a printf style format, not a level; the string behind it needs a long conversion such as %ld,
// because GadTools passes the level as a long. A wrong conversion in text 202 would spoil the
// display in slots 17 and 27 too.
const TagItem PaletePrfGTags[] = {
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTPA_Depth, 3}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTMX_Labels, Labels(20)}, {GTMX_Spacing, 2}, {GTMX_Scaled, 1}, {TAG_DONE, 0},
    {GTTX_Text, 200}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTSL_Min, 0}, {GTSL_Max, 15}, {GTSL_Level, 0}, {GTSL_LevelFormat, 202}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTSL_Min, 0}, {GTSL_Max, 15}, {GTSL_Level, 0}, {GTSL_LevelFormat, 202}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTSL_Min, 0}, {GTSL_Max, 15}, {GTSL_Level, 0}, {GTSL_LevelFormat, 202}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(21)}, {TAG_DONE, 0},
};
// The palette ends at 108 + 96 = 204 and the choices of gadget 3 start 6 beyond it, at 210. That
// column has to end above y = 91, where the text and the first slider begin. The bottom buttons
// get gaps of exactly (368 - 8 - 120) / 3 = 80 and stand at 84 and 220.
const BoxDef PaletePrfBoxes[] = {{2, 2, 364, 111}};

// Slot 14.
const GadgetDef SummaryNGad[] = {
    {100, 4, 64, 12, 208, 0, PLACETEXT_LEFT, NUMBER_KIND},
    {173, 89, 56, 14, 2, 1, PLACETEXT_IN, BUTTON_KIND},
    {124, 20, 64, 12, 209, 2, PLACETEXT_LEFT, NUMBER_KIND},
    {100, 36, 64, 12, 210, 3, PLACETEXT_LEFT, NUMBER_KIND},
    {84, 52, 64, 12, 211, 4, PLACETEXT_LEFT, NUMBER_KIND},
    {92, 68, 64, 12, 212, 5, PLACETEXT_LEFT, NUMBER_KIND},
    {292, 4, 64, 12, 213, 6, PLACETEXT_LEFT, NUMBER_KIND},
    {308, 20, 64, 12, 214, 7, PLACETEXT_LEFT, NUMBER_KIND},
};
// The only button is gadget 1, so its list comes second, between those of the seven number
// displays. None of these has GTNM_Number, so they show 0 until the real figures are set. They are
// read-only, which leaves the button as the one gadget here that the user can operate.
const TagItem SummaryGTags[] = {
    {GT_Underscore, U}, {GTNM_Border, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTNM_Border, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTNM_Border, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTNM_Border, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTNM_Border, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTNM_Border, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTNM_Border, 1}, {TAG_DONE, 0},
};
// A single button is centred by the same sharing: (403 - 8 - 56) / 2 = 169.5, rounded down, puts
// it at 4 + 169 = 173. The numbers stand in rows 16 apart, from 4 to 68. The right column uses
// just the first two rows, so further numbers can go there without a higher window.
const BoxDef SummaryBoxes[] = {{2, 2, 399, 85}};

// Slot 15.
const GadgetDef SpellPrfNGad[] = {
    {450, 4, 64, 14, 2, 0, PLACETEXT_IN, BUTTON_KIND},
    {450, 22, 64, 14, 3, 1, PLACETEXT_IN, BUTTON_KIND},
    {6, 4, 26, 11, 216, 2, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {180, 4, 26, 11, 217, 3, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {6, 16, 26, 11, 218, 4, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {258, 16, 132, 14, 219, 5, PLACETEXT_LEFT, CYCLE_KIND},
    {6, 31, 26, 11, 225, 6, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {156, 31, 146, 12, 0, 7, PLACETEXT_LEFT, TEXT_KIND},
    {6, 44, 26, 11, 227, 8, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {196, 44, 26, 11, 228, 9, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {210, 56, 100, 10, 229, 10, PLACETEXT_LEFT, SLIDER_KIND},
    {316, 56, 26, 11, 231, 11, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {6, 68, 146, 12, 0, 12, PLACETEXT_LEFT, TEXT_KIND},
    {158, 68, 124, 14, 0, 13, PLACETEXT_LEFT, CYCLE_KIND},
    {302, 80, 10, 40, 0, 14, PLACETEXT_ABOVE, SLIDER_KIND},
    {332, 80, 10, 40, 0, 15, PLACETEXT_ABOVE, SLIDER_KIND},
};
// PGA_Freedom with LORIENT_VERT makes gadgets 14 and 15 upright; without it GadTools builds
// horizontal sliders, which would not suit a size of 10 by 40. They run from 1 to 3 and from 0 to
// 7 and share format 235. Gadget 10 runs from 64 to 640, which is 577 levels on a track at most
// 100 wide, so one pixel of movement skips more than five levels and the mouse alone cannot pick
// each value exactly.
const TagItem SpellPrfGTags[] = {
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(22)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GTTX_Text, 226}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTSL_Min, 64}, {GTSL_Max, 640}, {GTSL_Level, 64}, {GTSL_LevelFormat, 230}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GTTX_Text, 232}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(23)}, {TAG_DONE, 0},
    {GTSL_Min, 1}, {GTSL_Max, 3}, {GTSL_Level, 1}, {GTSL_LevelFormat, 235}, {PGA_Freedom, LORIENT_VERT}, {TAG_DONE, 0},
    {GTSL_Min, 0}, {GTSL_Max, 7}, {GTSL_Level, 0}, {GTSL_LevelFormat, 235}, {PGA_Freedom, LORIENT_VERT}, {TAG_DONE, 0},
};
// This window has no button row. Its two buttons form a column to the right of the frame at 2 +
// 440 + 8 = 450, so the width comes from them, 450 + 64 + 4 = 518, and the height from the frame
// alone, 2 + 122 + 2 = 126. Widening the frame means moving both buttons and the window edge with
// it.
const BoxDef SpellPrfBoxes[] = {{2, 2, 440, 122}};

// Slot 16.
const GadgetDef PrintNGad[] = {
    {30, 143, 64, 14, 237, 0, PLACETEXT_IN, BUTTON_KIND},
    {120, 143, 64, 14, 3, 1, PLACETEXT_IN, BUTTON_KIND},
    {6, 4, 68, 12, 0, 2, PLACETEXT_LEFT, TEXT_KIND},
    {84, 4, 17, 9, 0, 3, PLACETEXT_RIGHT, MX_KIND},
    {181, 4, 42, 12, 0, 4, PLACETEXT_LEFT, TEXT_KIND},
    {287, 4, 132, 14, 242, 5, PLACETEXT_LEFT, CYCLE_KIND},
    {459, 4, 48, 14, 246, 6, PLACETEXT_LEFT, INTEGER_KIND},
    {36, 28, 48, 14, 247, 7, PLACETEXT_LEFT, INTEGER_KIND},
    {188, 28, 44, 14, 248, 8, PLACETEXT_LEFT, INTEGER_KIND},
    {242, 28, 98, 12, 0, 9, PLACETEXT_LEFT, TEXT_KIND},
    {350, 28, 26, 11, 250, 10, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {6, 46, 26, 11, 251, 11, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {152, 46, 26, 11, 252, 12, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {306, 46, 26, 11, 253, 13, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {6, 61, 26, 11, 254, 14, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {278, 61, 132, 14, 255, 15, PLACETEXT_LEFT, CYCLE_KIND},
    {6, 79, 26, 11, 258, 16, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {210, 143, 88, 14, 259, 17, PLACETEXT_IN, BUTTON_KIND},
    {216, 79, 74, 12, 0, 18, PLACETEXT_LEFT, TEXT_KIND},
    {300, 79, 26, 11, 261, 19, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {324, 143, 64, 14, 262, 20, PLACETEXT_IN, BUTTON_KIND},
    {414, 143, 72, 14, 263, 21, PLACETEXT_IN, BUTTON_KIND},
};
// Text gadget 2 has a border and starts with text 238, while gadgets 4, 9 and 18 are plain texts.
// Gadgets 6 and 7 accept four digits and gadget 8 three, so their largest values are 9999 and 999.
// The last two lists are just the marker and belong to buttons 20 and 21, which stand in the
// bottom row with gadgets 0, 1 and 17.
const TagItem PrintGTags[] = {
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GTTX_Text, 238}, {GTTX_Border, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTMX_Labels, Labels(24)}, {GTMX_Spacing, 2}, {GTMX_Scaled, 1}, {TAG_DONE, 0},
    {GTTX_Text, 241}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(25)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTIN_MaxChars, 4}, {STRINGA_Justification, kRight}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTIN_MaxChars, 4}, {STRINGA_Justification, kRight}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTIN_MaxChars, 3}, {STRINGA_Justification, kRight}, {TAG_DONE, 0},
    {GTTX_Text, 249}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(26)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GTTX_Text, 260}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
};
// The five buttons take 64 + 64 + 88 + 64 + 72 = 352, so each gap is (517 - 8 - 352) / 6 = 26.17.
// They start at 30, 120, 210, 324 and 414, and the rounded-off fractions end up at the right edge.
const BoxDef PrintBoxes[] = {{2, 2, 513, 139}};

// Slot 17.
const GadgetDef PrtSetupNGad[] = {
    {150, 138, 56, 14, 2, 0, PLACETEXT_IN, BUTTON_KIND},
    {352, 138, 64, 14, 3, 1, PLACETEXT_IN, BUTTON_KIND},
    {6, 4, 98, 12, 0, 2, PLACETEXT_LEFT, TEXT_KIND},
    {6, 20, 106, 12, 0, 3, PLACETEXT_LEFT, TEXT_KIND},
    {6, 36, 26, 11, 267, 4, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {82, 51, 100, 10, 268, 5, PLACETEXT_LEFT, SLIDER_KIND},
    {66, 65, 100, 10, 269, 6, PLACETEXT_LEFT, SLIDER_KIND},
    {84, 79, 140, 14, 270, 7, PLACETEXT_LEFT, CYCLE_KIND},
    {68, 97, 164, 14, 275, 8, PLACETEXT_LEFT, CYCLE_KIND},
    {6, 115, 26, 11, 279, 9, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {242, 4, 26, 11, 280, 10, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {242, 19, 17, 9, 0, 11, PLACETEXT_RIGHT, MX_KIND},
    {288, 87, 84, 14, 285, 12, PLACETEXT_LEFT, CYCLE_KIND},
    {312, 105, 124, 14, 287, 13, PLACETEXT_LEFT, CYCLE_KIND},
};
// Both sliders start at 1, not 0, and GTSL_Level repeats the minimum so that the first level lies
// within the range. They run to 7 and to 15 and print through format 202, the same one as the
// sliders of slots 13 and 27. The choices come from five arrays, Labels(27) to Labels(31), of
// which 29 belongs to the MX_KIND gadget in the right column.
const TagItem PrtSetupGTags[] = {
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GTTX_Text, 265}, {TAG_DONE, 0},
    {GTTX_Text, 266}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTSL_Min, 1}, {GTSL_Max, 7}, {GTSL_Level, 1}, {GTSL_LevelFormat, 202}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTSL_Min, 1}, {GTSL_Max, 15}, {GTSL_Level, 1}, {GTSL_LevelFormat, 202}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(27)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(28)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTMX_Labels, Labels(29)}, {GTMX_Spacing, 2}, {GTMX_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(30)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(31)}, {TAG_DONE, 0},
};
// The frame holds two columns. The widest gadget on the left ends at 68 + 164 = 232 and the right
// column starts 10 further on, at 242. Widening a left gadget therefore moves the gadgets from
// number 10 on, then the frame, the window width and the two buttons, now at 150 and 352 with gaps
// of 146.
const BoxDef PrtSetupBoxes[] = {{2, 2, 562, 134}};

// Slot 18.
const GadgetDef SpellCheckNGad[] = {
    {23, 50, 56, 14, 293, 0, PLACETEXT_IN, BUTTON_KIND},
    {98, 50, 64, 14, 262, 1, PLACETEXT_IN, BUTTON_KIND},
    {181, 50, 64, 14, 294, 2, PLACETEXT_IN, BUTTON_KIND},
    {264, 50, 72, 14, 295, 3, PLACETEXT_IN, BUTTON_KIND},
    {355, 50, 72, 14, 296, 4, PLACETEXT_IN, BUTTON_KIND},
    {446, 50, 80, 14, 297, 5, PLACETEXT_IN, BUTTON_KIND},
    {6, 4, 116, 12, 0, 6, PLACETEXT_LEFT, TEXT_KIND},
    {84, 20, 200, 14, 299, 7, PLACETEXT_LEFT, STRING_KIND},
    {294, 16, 180, 44, 300, 8, PLACETEXT_ABOVE, LISTVIEW_KIND},
};
// GTLV_ShowSelected with 0, a null pointer, asks GadTools to show the selected line without tying
// a string gadget to the list. String field 7 is thus independent, and copying a chosen line into
// it is left to the code that handles the window. There is no GTLV_Labels, so the list is empty
// until one is attached. The field takes up to 50 characters, so a longer word would not fit in
// it.
const TagItem SpellCheckGTags[] = {
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GTTX_Text, 298}, {GTTX_Border, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 50}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTLV_ShowSelected, 0}, {TAG_DONE, 0},
};
// Six buttons with widths adding up to 408 divide the row exactly: (549 - 8 - 408) / 7 = 19. They
// start at 23, 98, 181, 264, 355 and 446, and each start is the previous start plus its width plus
// 19.
const BoxDef SpellCheckBoxes[] = {{2, 2, 545, 46}};

// Slot 19.
const GadgetDef PrintStatusNGad[] = {
    {128, 33, 56, 14, 302, 0, PLACETEXT_IN, BUTTON_KIND},
    {6, 4, 40, 12, 0, 1, PLACETEXT_LEFT, TEXT_KIND},
    {56, 4, 42, 12, 0, 2, PLACETEXT_LEFT, TEXT_KIND},
};
// Both text gadgets start from numbered texts and have no border, and as nobody can press them
// they need no underline marker. Their lists follow that of the button, which is gadget 0 although
// it is drawn at the bottom.
const TagItem PrintStatusGTags[] = {
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GTTX_Text, 144}, {TAG_DONE, 0},
    {GTTX_Text, 303}, {TAG_DONE, 0},
};
// The texts stand at 6 and at 6 + 40 + 10 = 56, and on the grid the second ends at 98. The rest of
// the line up to the frame's edge at 310 is free, so a longer second text has room, while a longer
// first one runs into the second. The lone button is centred with (312 - 8 - 56) / 2 = 124 on each
// side, hence 128.
const BoxDef PrintStatusBoxes[] = {{2, 2, 308, 29}};

// Slot 20.
const GadgetDef PrtBorderNGad[] = {
    {25, 109, 56, 14, 2, 0, PLACETEXT_IN, BUTTON_KIND},
    {102, 109, 64, 14, 3, 1, PLACETEXT_IN, BUTTON_KIND},
    {44, 4, 64, 14, 305, 2, PLACETEXT_LEFT, STRING_KIND},
    {52, 22, 64, 14, 306, 3, PLACETEXT_LEFT, STRING_KIND},
    {52, 40, 64, 14, 60, 4, PLACETEXT_LEFT, STRING_KIND},
    {52, 58, 64, 14, 61, 5, PLACETEXT_LEFT, STRING_KIND},
    {6, 76, 130, 12, 0, 6, PLACETEXT_LEFT, TEXT_KIND},
    {6, 92, 124, 14, 0, 7, PLACETEXT_LEFT, CYCLE_KIND},
};
// The four string fields take 6 characters each, two fewer than those of slot 5, though the labels
// 60 and 61 are shared with that window. A text accepted there may thus be too long here. Text
// gadget 6 stands directly above the unlabelled cycle gadget 7 and serves as its caption, so the
// two should be moved together.
const TagItem PrtBorderGTags[] = {
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 6}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 6}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 6}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 6}, {TAG_DONE, 0},
    {GTTX_Text, 307}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(32)}, {TAG_DONE, 0},
};
// This is the narrowest window, 188 + 4 = 192, and (192 - 8 - 120) / 3 = 21.33 is all that is left
// for each gap, giving buttons at 25 and 102. The fields and the caption stand 18 apart, from 4
// down to 76, and the cycle gadget follows at 76 + 12 + 4 = 92.
const BoxDef PrtBorderBoxes[] = {{2, 2, 188, 105}};

// Slot 22.
const GadgetDef ZoomNGad[] = {
    {36, 29, 56, 14, 2, 0, PLACETEXT_IN, BUTTON_KIND},
    {124, 29, 64, 14, 3, 1, PLACETEXT_IN, BUTTON_KIND},
    {138, 4, 100, 10, 322, 2, PLACETEXT_LEFT, SLIDER_KIND},
    {220, 29, 56, 14, 324, 3, PLACETEXT_IN, BUTTON_KIND},
};
// The slider covers 25 to 400, so 376 levels on a track at most 100 wide; one pixel stands for
// more than three levels. It starts at the minimum of 25, so a current value has to be set if the
// window is to show it. Format 323 is used here only, so it can change without touching the other
// sliders.
const TagItem ZoomGTags[] = {
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTSL_Min, 25}, {GTSL_Max, 400}, {GTSL_Level, 25}, {GTSL_LevelFormat, 323}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
};
// Three buttons of 56, 64 and 56 leave (313 - 8 - 176) / 4 = 32.25 for each gap and stand at 36,
// 124 and 220. The slider's label reaches left from x = 138, and its level display needs room in
// the frame as well.
const BoxDef ZoomBoxes[] = {{2, 2, 309, 25}};

// Slot 23.
const GadgetDef PictPrefNGad[] = {
    {36, 164, 56, 14, 2, 0, PLACETEXT_IN, BUTTON_KIND},
    {124, 164, 64, 14, 3, 1, PLACETEXT_IN, BUTTON_KIND},
    {52, 4, 112, 14, 326, 2, PLACETEXT_LEFT, STRING_KIND},
    {220, 4, 112, 14, 327, 3, PLACETEXT_LEFT, STRING_KIND},
    {52, 22, 112, 14, 71, 4, PLACETEXT_LEFT, STRING_KIND},
    {220, 22, 112, 14, 72, 5, PLACETEXT_LEFT, STRING_KIND},
    {342, 22, 114, 12, 0, 6, PLACETEXT_LEFT, TEXT_KIND},
    {60, 40, 56, 14, 329, 7, PLACETEXT_LEFT, INTEGER_KIND},
    {126, 40, 26, 11, 330, 8, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {366, 40, 48, 14, 331, 9, PLACETEXT_LEFT, INTEGER_KIND},
    {52, 58, 48, 14, 332, 10, PLACETEXT_LEFT, INTEGER_KIND},
    {110, 58, 26, 11, 333, 11, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {76, 76, 196, 14, 334, 12, PLACETEXT_LEFT, CYCLE_KIND},
    {336, 76, 132, 14, 337, 13, PLACETEXT_LEFT, CYCLE_KIND},
    {76, 94, 132, 14, 340, 14, PLACETEXT_LEFT, CYCLE_KIND},
    {272, 94, 80, 14, 344, 15, PLACETEXT_LEFT, STRING_KIND},
    {6, 112, 138, 12, 0, 16, PLACETEXT_LEFT, TEXT_KIND},
    {154, 112, 26, 11, 0, 17, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {196, 112, 26, 11, 0, 18, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {238, 112, 26, 11, 0, 19, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {280, 112, 26, 11, 0, 20, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {322, 112, 26, 11, 345, 21, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {220, 164, 56, 14, 21, 22, PLACETEXT_IN, BUTTON_KIND},
    {308, 164, 56, 14, 22, 23, PLACETEXT_IN, BUTTON_KIND},
    {396, 164, 56, 14, 346, 24, PLACETEXT_IN, BUTTON_KIND},
};
// Checkboxes 17 to 20 have text number 0 and only GTCB_Scaled: without a label there is no letter
// to underline. Text gadget 16 in front of them acts as their common caption with text 325, which
// is also the number in this window's row of WindowCatalogue, so one wording serves both places.
// Checkbox 21 stands in the same row but has label 345 and therefore the marker. The number fields
// stop at 5, 4 and 4 digits.
const TagItem PictPrefGTags[] = {
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 12}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 12}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 12}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 12}, {TAG_DONE, 0},
    {GTTX_Text, 328}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTIN_MaxChars, 5}, {STRINGA_Justification, kRight}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTIN_MaxChars, 4}, {STRINGA_Justification, kRight}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTIN_MaxChars, 4}, {STRINGA_Justification, kRight}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(33)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(34)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(35)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 8}, {TAG_DONE, 0},
    {GTTX_Text, 325}, {TAG_DONE, 0},
    {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
};
// The checkboxes in the row at y = 112 stand 42 apart, 26 for the box and 16 between: 154, 196,
// 238, 280 and 322. The five buttons below divide evenly, (488 - 8 - 288) / 6 = 32, into 36, 124,
// 220, 308 and 396. The height 160 + 22 = 182 moves the window's top to 187 - 182 = 5.
const BoxDef PictPrefBoxes[] = {{2, 2, 484, 160}};

// Slot 24.
const GadgetDef FontReqNGad[] = {
    {6, 16, 180, 44, 348, 0, PLACETEXT_ABOVE, LISTVIEW_KIND},
    {196, 16, 180, 44, 349, 1, PLACETEXT_ABOVE, LISTVIEW_KIND},
    {40, 118, 56, 14, 2, 2, PLACETEXT_IN, BUTTON_KIND},
    {133, 118, 64, 14, 3, 3, PLACETEXT_IN, BUTTON_KIND},
    {234, 118, 104, 14, 350, 4, PLACETEXT_IN, BUTTON_KIND},
};
// The two lists are gadgets 0 and 1, so the buttons with texts 2 and 3 are gadgets 2 and 3 here,
// not 0 and 1 as in many other windows. Code that looks for a button by number has to allow for
// that. Both lists show their selected line and start empty, as no GTLV_Labels is given.
const TagItem FontReqGTags[] = {
    {GT_Underscore, U}, {GTLV_ShowSelected, 0}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTLV_ShowSelected, 0}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
};
// The second list starts at 6 + 180 + 10 = 196 and ends at 376, one short of the frame's right
// edge at 377, so the lists cannot grow without a wider frame. Three buttons with 224 of width
// leave (379 - 8 - 224) / 4 = 36.75 for each gap: 40, 133 and 234.
const BoxDef FontReqBoxes[] = {{2, 2, 375, 114}};

// Slot 25.
const GadgetDef AutoCorrNGad[] = {
    {6, 16, 180, 44, 351, 0, PLACETEXT_ABOVE, LISTVIEW_KIND},
    {29, 164, 56, 14, 2, 1, PLACETEXT_IN, BUTTON_KIND},
    {111, 164, 64, 14, 3, 2, PLACETEXT_IN, BUTTON_KIND},
    {201, 164, 56, 14, 352, 3, PLACETEXT_IN, BUTTON_KIND},
    {283, 164, 56, 14, 353, 4, PLACETEXT_IN, BUTTON_KIND},
    {6, 64, 26, 11, 354, 5, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {60, 79, 144, 14, 355, 6, PLACETEXT_LEFT, STRING_KIND},
    {36, 97, 200, 14, 356, 7, PLACETEXT_LEFT, STRING_KIND},
};
// The list view has no GTLV_ShowSelected, unlike those of slots 18 and 24, so GadTools is not
// asked to show which line was chosen. The list still needs its own entry with TAG_DONE, or the
// buttons after it would shift. The two string fields differ in length, 16 and 32 characters, so
// what fits the second may not fit the first.
const TagItem AutoCorrGTags[] = {
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 16}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 32}, {TAG_DONE, 0},
};
// Four buttons with 232 of width leave (369 - 8 - 232) / 5 = 25.8 for each gap, which gives 29,
// 111, 201 and 283. The window is 160 + 22 = 182 high and so has a top of 5.
const BoxDef AutoCorrBoxes[] = {{2, 2, 365, 160}};

// Slot 26.
const GadgetDef GetStrNGad[] = {
    {44, 4, 200, 14, 346, 0, PLACETEXT_LEFT, STRING_KIND},
    {42, 32, 56, 14, 2, 1, PLACETEXT_IN, BUTTON_KIND},
    {137, 32, 64, 14, 3, 2, PLACETEXT_IN, BUTTON_KIND},
    {240, 32, 120, 14, 358, 3, PLACETEXT_IN, BUTTON_KIND},
};
// The string field is gadget 0 and comes before the buttons. It accepts 200 characters, so a
// buffer that receives the text needs 201 bytes with the closing zero. The same 200 in the gadget
// entry is a width in pixels and has nothing to do with this limit; it shows fewer than 25
// characters at a time.
const TagItem GetStrGTags[] = {
    {GT_Underscore, U}, {GTST_MaxChars, 200}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
};
// The button widths are 56 + 64 + 120 = 240 and each gap is (403 - 8 - 240) / 4 = 38.75, so they
// stand at 42, 137 and 240. The frame holds just one row: 4 + 14 = 18 for the field, and the lower
// edge is at 30.
const BoxDef GetStrBoxes[] = {{2, 2, 399, 28}};

// Slot 27.
const GadgetDef ColorsNGad[] = {
    {89, 82, 56, 14, 2, 0, PLACETEXT_IN, BUTTON_KIND},
    {230, 82, 64, 14, 3, 1, PLACETEXT_IN, BUTTON_KIND},
    {90, 4, 100, 10, 201, 2, PLACETEXT_LEFT, SLIDER_KIND},
    {82, 18, 100, 10, 203, 3, PLACETEXT_LEFT, SLIDER_KIND},
    {74, 32, 100, 10, 204, 4, PLACETEXT_LEFT, SLIDER_KIND},
    {200, 16, 180, 44, 360, 5, PLACETEXT_ABOVE, LISTVIEW_KIND},
};
// The three sliders match those of slot 13 in labels, range, start level and format, so a change
// of range belongs in both tables. The list view comes last with only the underline marker: it
// starts empty and does not ask for its selected line to be shown.
const TagItem ColorsGTags[] = {
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTSL_Min, 0}, {GTSL_Max, 15}, {GTSL_Level, 0}, {GTSL_LevelFormat, 202}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTSL_Min, 0}, {GTSL_Max, 15}, {GTSL_Level, 0}, {GTSL_LevelFormat, 202}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTSL_Min, 0}, {GTSL_Max, 15}, {GTSL_Level, 0}, {GTSL_LevelFormat, 202}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
};
// The sliders start at 90, 82 and 74, one grid character less each time, and as all are 100 wide
// their right ends step back as well, to 190, 182 and 174. The list begins at 200, which leaves 10
// after the longest reach. The buttons have gaps of (383 - 8 - 120) / 3 = 85 and stand at 89 and
// 230.
const BoxDef ColorsBoxes[] = {{2, 2, 379, 78}};

// Slot 28.
const GadgetDef FramePrefNGad[] = {
    {146, 164, 56, 14, 2, 0, PLACETEXT_IN, BUTTON_KIND},
    {344, 164, 64, 14, 3, 1, PLACETEXT_IN, BUTTON_KIND},
    {52, 4, 112, 14, 326, 2, PLACETEXT_LEFT, STRING_KIND},
    {218, 4, 112, 14, 327, 3, PLACETEXT_LEFT, STRING_KIND},
    {384, 4, 112, 14, 71, 4, PLACETEXT_LEFT, STRING_KIND},
    {52, 20, 112, 14, 72, 5, PLACETEXT_LEFT, STRING_KIND},
    {172, 20, 114, 12, 0, 6, PLACETEXT_LEFT, TEXT_KIND},
    {348, 20, 56, 14, 329, 7, PLACETEXT_LEFT, INTEGER_KIND},
    {412, 20, 26, 11, 363, 8, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {6, 36, 108, 14, 0, 9, PLACETEXT_LEFT, CYCLE_KIND},
    {122, 36, 100, 14, 0, 10, PLACETEXT_LEFT, CYCLE_KIND},
    {300, 36, 132, 14, 340, 11, PLACETEXT_LEFT, CYCLE_KIND},
    {60, 52, 80, 14, 344, 12, PLACETEXT_LEFT, STRING_KIND},
    {148, 52, 138, 12, 0, 13, PLACETEXT_LEFT, TEXT_KIND},
    {294, 52, 56, 14, 372, 14, PLACETEXT_IN, BUTTON_KIND},
    {358, 52, 56, 14, 373, 15, PLACETEXT_IN, BUTTON_KIND},
    {422, 52, 90, 12, 0, 16, PLACETEXT_LEFT, TEXT_KIND},
    {6, 68, 17, 9, 0, 17, PLACETEXT_RIGHT, MX_KIND},
    {125, 68, 140, 14, 0, 18, PLACETEXT_LEFT, CYCLE_KIND},
    {273, 68, 140, 14, 0, 19, PLACETEXT_LEFT, CYCLE_KIND},
    {421, 68, 26, 11, 0, 20, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {461, 68, 26, 11, 0, 21, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {501, 68, 26, 11, 0, 22, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {6, 145, 26, 11, 0, 23, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {46, 145, 56, 14, 21, 24, PLACETEXT_IN, BUTTON_KIND},
    {110, 145, 56, 14, 22, 25, PLACETEXT_IN, BUTTON_KIND},
    {174, 145, 56, 14, 346, 26, PLACETEXT_IN, BUTTON_KIND},
};
// Many texts are shared with slot 23, among them labels 326, 327, 329 and 344, and cycle gadget 11
// uses Labels(35) just as gadget 14 does there, so changes reach both windows. The gadget numbers
// differ, however, so code written for one window cannot be reused with the same numbers.
// Checkboxes 20 to 23 have text number 0 and hence no marker. Text 361 is also the number in this
// window's row of WindowCatalogue.
const TagItem FramePrefGTags[] = {
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 12}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 12}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 12}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 12}, {TAG_DONE, 0},
    {GTTX_Text, 362}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTIN_MaxChars, 5}, {STRINGA_Justification, kRight}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(36)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(37)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(35)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 8}, {TAG_DONE, 0},
    {GTTX_Text, 361}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GTTX_Text, 374}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTMX_Labels, Labels(38)}, {GTMX_Spacing, 2}, {GTMX_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(39)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(40)}, {TAG_DONE, 0},
    {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
};
// Only gadgets 0 and 1 are in the bottom row, with gaps of (555 - 8 - 120) / 3 = 142.33 and starts
// at 146 and 344. The buttons 24 to 26 stand inside the frame at y = 145 and end at 159, above its
// lower edge at 162. They follow the row spacing of 8: 46 + 56 + 8 = 110, then 174.
const BoxDef FramePrefBoxes[] = {{2, 2, 551, 160}};

// Slot 29.
const GadgetDef FontDefNGad[] = {
    {31, 130, 56, 14, 2, 0, PLACETEXT_IN, BUTTON_KIND},
    {115, 130, 64, 14, 3, 1, PLACETEXT_IN, BUTTON_KIND},
    {207, 130, 104, 14, 350, 2, PLACETEXT_IN, BUTTON_KIND},
    {6, 4, 100, 12, 0, 3, PLACETEXT_LEFT, TEXT_KIND},
    {186, 4, 64, 12, 349, 4, PLACETEXT_LEFT, NUMBER_KIND},
    {6, 20, 26, 11, 395, 5, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {112, 20, 26, 11, 396, 6, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {194, 20, 26, 11, 397, 7, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {6, 35, 26, 11, 398, 8, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {174, 35, 132, 14, 399, 9, PLACETEXT_LEFT, CYCLE_KIND},
    {6, 53, 82, 12, 0, 10, PLACETEXT_LEFT, TEXT_KIND},
    {98, 53, 26, 11, 403, 11, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {228, 53, 26, 11, 404, 12, PLACETEXT_RIGHT, CHECKBOX_KIND},
};
// Gadget 3 starts with text 348 in a border, and gadget 4 is labelled with text 349; slot 24 uses
// the same two texts as the labels of its lists, so rewording them affects both windows. Gadget 4
// is a display, not an input, and shows 0 until GTNM_Number is set.
const TagItem FontDefGTags[] = {
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GTTX_Text, 348}, {GTTX_Border, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTNM_Border, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(41)}, {TAG_DONE, 0},
    {GTTX_Text, 402}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
};
// The row has three buttons, 56 + 64 + 104 = 224, and (343 - 8 - 224) / 4 = 27.75 per gap puts
// them at 31, 115 and 207. Text 350 on the widest one is also used by slot 24, and a longer
// wording would need new widths in both tables.
const BoxDef FontDefBoxes[] = {{2, 2, 339, 126}};

// Slot 30.
const GadgetDef TabsPrefsNGad[] = {
    {56, 167, 56, 14, 2, 0, PLACETEXT_IN, BUTTON_KIND},
    {165, 167, 64, 14, 3, 1, PLACETEXT_IN, BUTTON_KIND},
    {100, 4, 80, 14, 406, 2, PLACETEXT_LEFT, STRING_KIND},
    {280, 4, 80, 14, 407, 3, PLACETEXT_LEFT, STRING_KIND},
    {460, 4, 80, 14, 408, 4, PLACETEXT_LEFT, STRING_KIND},
    {100, 19, 80, 14, 409, 5, PLACETEXT_LEFT, STRING_KIND},
    {280, 19, 80, 14, 410, 6, PLACETEXT_LEFT, STRING_KIND},
    {460, 19, 80, 14, 411, 7, PLACETEXT_LEFT, STRING_KIND},
    {100, 34, 80, 14, 412, 8, PLACETEXT_LEFT, STRING_KIND},
    {280, 34, 80, 14, 413, 9, PLACETEXT_LEFT, STRING_KIND},
    {460, 34, 80, 14, 414, 10, PLACETEXT_LEFT, STRING_KIND},
    {108, 49, 80, 14, 415, 11, PLACETEXT_LEFT, STRING_KIND},
    {194, 49, 124, 14, 0, 12, PLACETEXT_LEFT, CYCLE_KIND},
    {324, 49, 124, 14, 0, 13, PLACETEXT_LEFT, CYCLE_KIND},
    {454, 49, 124, 14, 0, 14, PLACETEXT_LEFT, CYCLE_KIND},
    {6, 64, 124, 14, 0, 15, PLACETEXT_LEFT, CYCLE_KIND},
    {136, 64, 124, 14, 0, 16, PLACETEXT_LEFT, CYCLE_KIND},
    {266, 64, 124, 14, 0, 17, PLACETEXT_LEFT, CYCLE_KIND},
    {396, 64, 124, 14, 0, 18, PLACETEXT_LEFT, CYCLE_KIND},
    {6, 79, 124, 14, 0, 19, PLACETEXT_LEFT, CYCLE_KIND},
    {136, 79, 124, 14, 0, 20, PLACETEXT_LEFT, CYCLE_KIND},
    {266, 79, 124, 14, 0, 21, PLACETEXT_LEFT, CYCLE_KIND},
    {442, 79, 80, 14, 420, 22, PLACETEXT_LEFT, STRING_KIND},
    {52, 94, 80, 14, 420, 23, PLACETEXT_LEFT, STRING_KIND},
    {184, 94, 80, 14, 420, 24, PLACETEXT_LEFT, STRING_KIND},
    {316, 94, 80, 14, 420, 25, PLACETEXT_LEFT, STRING_KIND},
    {448, 94, 80, 14, 420, 26, PLACETEXT_LEFT, STRING_KIND},
    {52, 109, 80, 14, 420, 27, PLACETEXT_LEFT, STRING_KIND},
    {184, 109, 80, 14, 420, 28, PLACETEXT_LEFT, STRING_KIND},
    {316, 109, 80, 14, 420, 29, PLACETEXT_LEFT, STRING_KIND},
    {448, 109, 80, 14, 420, 30, PLACETEXT_LEFT, STRING_KIND},
    {52, 124, 80, 14, 420, 31, PLACETEXT_LEFT, STRING_KIND},
    {138, 124, 108, 14, 0, 32, PLACETEXT_LEFT, CYCLE_KIND},
    {252, 124, 108, 14, 0, 33, PLACETEXT_LEFT, CYCLE_KIND},
    {366, 124, 108, 14, 0, 34, PLACETEXT_LEFT, CYCLE_KIND},
    {480, 124, 108, 14, 0, 35, PLACETEXT_LEFT, CYCLE_KIND},
    {6, 139, 108, 14, 0, 36, PLACETEXT_LEFT, CYCLE_KIND},
    {120, 139, 108, 14, 0, 37, PLACETEXT_LEFT, CYCLE_KIND},
    {234, 139, 108, 14, 0, 38, PLACETEXT_LEFT, CYCLE_KIND},
    {348, 139, 108, 14, 0, 39, PLACETEXT_LEFT, CYCLE_KIND},
    {462, 139, 108, 14, 0, 40, PLACETEXT_LEFT, CYCLE_KIND},
    {6, 154, 108, 14, 0, 41, PLACETEXT_LEFT, CYCLE_KIND},
    {282, 167, 56, 14, 353, 42, PLACETEXT_IN, BUTTON_KIND},
    {120, 154, 124, 14, 0, 43, PLACETEXT_LEFT, CYCLE_KIND},
    {391, 167, 56, 14, 50, 44, PLACETEXT_IN, BUTTON_KIND},
    {500, 167, 56, 14, 51, 45, PLACETEXT_IN, BUTTON_KIND},
    {250, 154, 60, 14, 0, 46, PLACETEXT_LEFT, CYCLE_KIND},
};
// Gadgets 2 to 41 form four blocks of ten: strings, cycles with Labels(42), strings, and cycles
// with Labels(43). The same place in each block is thus 10 numbers apart: for index 3 the gadgets
// are 5, 15, 25 and 35. The lists must keep this rhythm, since one inserted in the middle breaks
// the step for all that follow. After the blocks come buttons 42, 44 and 45 and, between and after
// them, cycles 43 and 46 with arrays of their own.
const TagItem TabsPrefsGTags[] = {
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 8}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 8}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 8}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 8}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 8}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 8}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 8}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 8}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 8}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 8}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(42)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(42)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(42)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(42)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(42)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(42)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(42)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(42)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(42)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(42)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 8}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 8}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 8}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 8}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 8}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 8}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 8}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 8}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 8}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 8}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(43)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(43)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(43)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(43)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(43)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(43)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(43)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(43)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(43)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(43)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(44)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(45)}, {TAG_DONE, 0},
};
// The rows step by 15, tighter than the 18 of many other windows, and the blocks of ten flow over
// the line ends: cycles 124 wide with 6 between stand at 194, 324 and 454, then go on at 6 in the
// next row. The five buttons get gaps of (613 - 8 - 288) / 6 = 52.83. The window is the widest,
// 613, and with 163 + 22 = 185 of height its top is 2.
const BoxDef TabsPrefsBoxes[] = {{2, 2, 609, 163}};

// Slot 31.
const GadgetDef StylePrefsNGad[] = {
    {114, 157, 72, 14, 433, 0, PLACETEXT_IN, BUTTON_KIND},
    {297, 157, 64, 14, 262, 1, PLACETEXT_IN, BUTTON_KIND},
    {6, 4, 180, 44, 0, 2, PLACETEXT_ABOVE, LISTVIEW_KIND},
    {242, 4, 200, 14, 434, 3, PLACETEXT_LEFT, STRING_KIND},
    {6, 52, 56, 14, 435, 4, PLACETEXT_IN, BUTTON_KIND},
    {72, 52, 96, 14, 436, 5, PLACETEXT_IN, BUTTON_KIND},
    {178, 52, 80, 14, 437, 6, PLACETEXT_IN, BUTTON_KIND},
    {268, 52, 26, 11, 0, 7, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {310, 52, 26, 11, 0, 8, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {352, 52, 26, 11, 0, 9, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {52, 70, 116, 14, 438, 10, PLACETEXT_LEFT, CYCLE_KIND},
    {178, 70, 64, 14, 444, 11, PLACETEXT_IN, BUTTON_KIND},
    {252, 70, 56, 14, 353, 12, PLACETEXT_IN, BUTTON_KIND},
    {44, 88, 148, 14, 445, 13, PLACETEXT_LEFT, CYCLE_KIND},
    {202, 88, 80, 14, 451, 14, PLACETEXT_IN, BUTTON_KIND},
    {292, 88, 26, 11, 0, 15, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {334, 88, 120, 12, 0, 16, PLACETEXT_LEFT, TEXT_KIND},
    {6, 106, 56, 14, 21, 17, PLACETEXT_IN, BUTTON_KIND},
    {72, 106, 56, 14, 22, 18, PLACETEXT_IN, BUTTON_KIND},
    {138, 106, 26, 11, 452, 19, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {252, 106, 88, 14, 453, 20, PLACETEXT_IN, BUTTON_KIND},
    {350, 106, 26, 11, 0, 21, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {392, 106, 56, 14, 454, 22, PLACETEXT_IN, BUTTON_KIND},
};
// The underline marker goes with a label: checkbox 19 has text 452 and carries it, while
// checkboxes 7, 8, 9, 15 and 21 and the list view have text number 0 and do without. Text gadget
// 16 has only a border and stays blank until a text is set. The string field takes 24 characters.
// The two cycle gadgets read Labels(46) and Labels(47).
const TagItem StylePrefsGTags[] = {
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GTLV_ShowSelected, 0}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 24}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(46)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(47)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GTTX_Border, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
};
// The bottom buttons are 72 and 64 wide, so the gap is (476 - 8 - 136) / 3 = 110.67 and they stand
// at 114 and 297. Inside the frame neighbours are 10 apart: 6 + 56 + 10 = 72, then 178 and 268.
// The window ends at 11 + 175 = 186, so it has one spare pixel before its top must change.
const BoxDef StylePrefsBoxes[] = {{2, 2, 472, 153}};

// Slot 32.
const GadgetDef BorPrefsNGad[] = {
    {113, 92, 56, 14, 2, 0, PLACETEXT_IN, BUTTON_KIND},
    {278, 92, 64, 14, 3, 1, PLACETEXT_IN, BUTTON_KIND},
    {6, 4, 50, 12, 0, 2, PLACETEXT_LEFT, TEXT_KIND},
    {110, 4, 108, 14, 60, 3, PLACETEXT_LEFT, CYCLE_KIND},
    {110, 20, 108, 14, 61, 4, PLACETEXT_LEFT, CYCLE_KIND},
    {102, 36, 108, 14, 456, 5, PLACETEXT_LEFT, CYCLE_KIND},
    {110, 52, 108, 14, 457, 6, PLACETEXT_LEFT, CYCLE_KIND},
    {118, 68, 132, 14, 458, 7, PLACETEXT_LEFT, CYCLE_KIND},
    {368, 4, 44, 14, 462, 8, PLACETEXT_LEFT, INTEGER_KIND},
    {258, 20, 26, 11, 463, 9, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {312, 33, 116, 14, 464, 10, PLACETEXT_LEFT, CYCLE_KIND},
    {312, 49, 140, 14, 466, 11, PLACETEXT_LEFT, CYCLE_KIND},
};
// Cycle gadgets 3 to 6 all use Labels(48), and slot 34 uses it twice more, so an entry added or
// moved there changes six gadgets in two windows and the meaning of the index in each. Gadgets 7,
// 10 and 11 have arrays of their own. The number field takes two digits, so 99 is its largest
// value.
const TagItem BorPrefsGTags[] = {
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GTTX_Text, 65}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(48)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(48)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(48)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(48)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(49)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTIN_MaxChars, 2}, {STRINGA_Justification, kRight}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(50)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(51)}, {TAG_DONE, 0},
};
// The left cycles start at different x, from 102 to 118, since each leaves room for its own label
// on the left. The one reaching furthest ends at 118 + 132 = 250, and the right column starts 8
// later at 258. The buttons have gaps of exactly (455 - 8 - 120) / 3 = 109 and stand at 113 and
// 278.
const BoxDef BorPrefsBoxes[] = {{2, 2, 451, 88}};

// Slot 33.
const GadgetDef IndexStyleNGad[] = {
    {55, 67, 56, 14, 2, 0, PLACETEXT_IN, BUTTON_KIND},
    {163, 67, 64, 14, 3, 1, PLACETEXT_IN, BUTTON_KIND},
    {140, 4, 44, 14, 470, 2, PLACETEXT_LEFT, INTEGER_KIND},
    {6, 22, 17, 9, 0, 3, PLACETEXT_RIGHT, MX_KIND},
};
// These lists have the same shape as those of slot 1: two buttons, a three digit number and one
// MX_KIND gadget. Only the array differs, Labels(52) in place of Labels(0), so an index chosen
// here must be looked up in the array of this window.
const TagItem IndexStyleGTags[] = {
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTIN_MaxChars, 3}, {STRINGA_Justification, kRight}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTMX_Labels, Labels(52)}, {GTMX_Spacing, 2}, {GTMX_Scaled, 1}, {TAG_DONE, 0},
};
// The rows match slot 1, with the choices from y = 22 and the buttons at 67, but the frame is 64
// wider. The sharing then gives (283 - 8 - 120) / 3 = 51.67 and buttons at 55 and 163. Room for
// the choices again depends on the number of labels in the array.
const BoxDef IndexStyleBoxes[] = {{2, 2, 279, 63}};

// Slot 34.
const GadgetDef AutoTableNGad[] = {
    {76, 4, 108, 14, 474, 0, PLACETEXT_LEFT, CYCLE_KIND},
    {194, 4, 42, 12, 0, 1, PLACETEXT_LEFT, TEXT_KIND},
    {332, 4, 108, 14, 475, 2, PLACETEXT_LEFT, CYCLE_KIND},
    {6, 22, 26, 11, 476, 3, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {160, 22, 26, 11, 477, 4, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {330, 22, 82, 12, 0, 5, PLACETEXT_LEFT, TEXT_KIND},
    {6, 38, 26, 11, 479, 6, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {136, 38, 26, 11, 480, 7, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {282, 38, 26, 11, 481, 8, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {6, 53, 26, 11, 482, 9, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {79, 161, 56, 14, 2, 10, PLACETEXT_IN, BUTTON_KIND},
    {210, 161, 64, 14, 3, 11, PLACETEXT_IN, BUTTON_KIND},
    {176, 53, 26, 11, 483, 12, PLACETEXT_RIGHT, CHECKBOX_KIND},
    {306, 53, 138, 12, 0, 13, PLACETEXT_LEFT, TEXT_KIND},
    {52, 69, 116, 14, 485, 14, PLACETEXT_LEFT, CYCLE_KIND},
    {240, 69, 116, 14, 490, 15, PLACETEXT_LEFT, CYCLE_KIND},
    {76, 87, 116, 14, 491, 16, PLACETEXT_LEFT, CYCLE_KIND},
    {349, 161, 112, 14, 492, 17, PLACETEXT_IN, BUTTON_KIND},
    {202, 87, 116, 14, 0, 18, PLACETEXT_LEFT, CYCLE_KIND},
    {438, 87, 44, 14, 495, 19, PLACETEXT_LEFT, INTEGER_KIND},
    {124, 105, 64, 14, 496, 20, PLACETEXT_LEFT, STRING_KIND},
    {292, 105, 48, 14, 497, 21, PLACETEXT_LEFT, INTEGER_KIND},
    {350, 105, 52, 14, 0, 22, PLACETEXT_LEFT, CYCLE_KIND},
    {412, 105, 52, 14, 0, 23, PLACETEXT_LEFT, CYCLE_KIND},
    {474, 105, 52, 14, 0, 24, PLACETEXT_LEFT, CYCLE_KIND},
    {6, 123, 122, 12, 0, 25, PLACETEXT_LEFT, TEXT_KIND},
};
// The buttons with texts 2 and 3 are gadgets 10 and 11 here and the third button is 17, so their
// marker-only lists lie among those of the settings. Arrays are reused: gadgets 0 and 2 take
// Labels(48), 14 to 16 take Labels(53), and 22 to 24 take Labels(55). Gadgets in such a group
// differ only in position and label, and code that reads them can treat their index alike. Gadget
// 20 is text of up to 6 characters, gadget 21 a number of up to 4 digits.
const TagItem AutoTableGTags[] = {
    {GT_Underscore, U}, {GTCY_Labels, Labels(48)}, {TAG_DONE, 0},
    {GTTX_Text, 423}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(48)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GTTX_Text, 478}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GTTX_Text, 484}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(53)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(53)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(53)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(54)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTIN_MaxChars, 2}, {STRINGA_Justification, kRight}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 6}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTIN_MaxChars, 4}, {STRINGA_Justification, kRight}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(55)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(55)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(55)}, {TAG_DONE, 0},
    {GTTX_Text, 498}, {TAG_DONE, 0},
};
// The three buttons divide evenly: 56 + 64 + 112 = 232 and (540 - 8 - 232) / 4 = 75, so they start
// at 79, 210 and 349. The height 157 + 22 = 179 gives a top of 187 - 179 = 8.
const BoxDef AutoTableBoxes[] = {{2, 2, 536, 157}};

// Slot 35.
const GadgetDef TBarPrefsNGad[] = {
    {54, 130, 56, 14, 2, 0, PLACETEXT_IN, BUTTON_KIND},
    {160, 130, 64, 14, 3, 1, PLACETEXT_IN, BUTTON_KIND},
    {6, 16, 180, 44, 500, 2, PLACETEXT_ABOVE, LISTVIEW_KIND},
    {6, 76, 180, 44, 501, 3, PLACETEXT_ABOVE, LISTVIEW_KIND},
    {274, 130, 56, 14, 502, 4, PLACETEXT_IN, BUTTON_KIND},
    {380, 130, 56, 14, 503, 5, PLACETEXT_IN, BUTTON_KIND},
};
// Each of the two lists has GTLV_ShowSelected, so each shows its own selected line, independently
// of the other. The tags do not connect them: whatever buttons 4 and 5 do to the lists has to come
// from the code that handles the window.
const TagItem TBarPrefsGTags[] = {
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTLV_ShowSelected, 0}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTLV_ShowSelected, 0}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
};
// The lists stand one above the other with their labels on top. The first covers 16 to 60 and the
// second starts at 76, so 16 pixels are left for the second label, as many as there are above the
// first list. The four buttons get gaps of (491 - 8 - 232) / 5 = 50.2 and stand at 54, 160, 274
// and 380.
const BoxDef TBarPrefsBoxes[] = {{2, 2, 487, 126}};

// Slot 36.
const GadgetDef NumbersNGad[] = {
    {6, 4, 120, 12, 0, 0, PLACETEXT_LEFT, TEXT_KIND},
    {51, 93, 56, 14, 21, 1, PLACETEXT_IN, BUTTON_KIND},
    {154, 93, 56, 14, 22, 2, PLACETEXT_IN, BUTTON_KIND},
    {257, 93, 56, 14, 2, 3, PLACETEXT_IN, BUTTON_KIND},
    {360, 93, 64, 14, 3, 4, PLACETEXT_IN, BUTTON_KIND},
    {6, 20, 17, 9, 0, 5, PLACETEXT_RIGHT, MX_KIND},
    {277, 4, 44, 14, 506, 6, PLACETEXT_LEFT, INTEGER_KIND},
    {151, 22, 74, 12, 0, 7, PLACETEXT_LEFT, TEXT_KIND},
    {269, 38, 44, 14, 507, 8, PLACETEXT_LEFT, STRING_KIND},
    {253, 56, 44, 14, 508, 9, PLACETEXT_LEFT, STRING_KIND},
    {151, 74, 74, 12, 0, 10, PLACETEXT_LEFT, TEXT_KIND},
};
// The first list belongs to a bordered text gadget that starts blank, so the buttons are gadgets 1
// to 4, and those with texts 2 and 3 are numbers 3 and 4. String fields 8 and 9 hold at most one
// character and may be empty. Text 504 appears in gadget 7 and also in this window's row of
// WindowCatalogue.
const TagItem NumbersGTags[] = {
    {GTTX_Border, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTMX_Labels, Labels(56)}, {GTMX_Spacing, 2}, {GTMX_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTIN_MaxChars, 3}, {STRINGA_Justification, kRight}, {TAG_DONE, 0},
    {GTTX_Text, 504}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 1}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 1}, {TAG_DONE, 0},
    {GTTX_Text, 260}, {TAG_DONE, 0},
};
// The four buttons need 56 + 56 + 56 + 64 = 232, which leaves (476 - 8 - 232) / 5 = 47.2 for each
// gap: 51, 154, 257 and 360. The choices on the left start at x = 6, and their labels must end
// before the right column at 151.
const BoxDef NumbersBoxes[] = {{2, 2, 472, 89}};

// Slot 37.
const GadgetDef TextInfoNGad[] = {
    {45, 110, 56, 14, 2, 0, PLACETEXT_IN, BUTTON_KIND},
    {143, 110, 64, 14, 3, 1, PLACETEXT_IN, BUTTON_KIND},
    {6, 4, 40, 12, 0, 2, PLACETEXT_LEFT, TEXT_KIND},
    {84, 20, 200, 14, 510, 3, PLACETEXT_LEFT, STRING_KIND},
    {92, 38, 200, 14, 511, 4, PLACETEXT_LEFT, STRING_KIND},
    {249, 110, 96, 14, 512, 5, PLACETEXT_IN, BUTTON_KIND},
    {6, 56, 74, 12, 0, 6, PLACETEXT_LEFT, TEXT_KIND},
    {84, 72, 108, 14, 513, 7, PLACETEXT_LEFT, CYCLE_KIND},
    {60, 90, 92, 14, 515, 8, PLACETEXT_LEFT, CYCLE_KIND},
    {348, 4, 100, 14, 519, 9, PLACETEXT_LEFT, CYCLE_KIND},
    {348, 22, 64, 14, 522, 10, PLACETEXT_LEFT, STRING_KIND},
    {387, 110, 56, 14, 523, 11, PLACETEXT_IN, BUTTON_KIND},
};
// Field 3 accepts 512 characters, the largest limit in these tables, so a buffer for its text
// needs 513 bytes; field 4 stops at 29. Both are 200 pixels wide, so nothing on screen hints at
// the difference. The three cycle gadgets use Labels(57) to Labels(59), in the order of their
// numbers.
const TagItem TextInfoGTags[] = {
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GTTX_Text, 509}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 512}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 29}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
    {GTTX_Text, 260}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(57)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(58)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTCY_Labels, Labels(59)}, {TAG_DONE, 0},
    {GT_Underscore, U}, {GTST_MaxChars, 6}, {TAG_DONE, 0},
    {GT_Underscore, U}, {TAG_DONE, 0},
};
// The buttons are gadgets 0, 1, 5 and 11 with 56 + 64 + 96 + 56 = 272 of width. Each gap is (489 -
// 8 - 272) / 5 = 41.8, which puts them at 45, 143, 249 and 387.
const BoxDef TextInfoBoxes[] = {{2, 2, 485, 106}};

}  // namespace

// The position in this array equals the slot number written in the row, so the empty entry must
// stay: without it Zoom would move from 22 to 21 and all later windows with it. The gadget and box
// counts are typed by hand, as the arrays decay to pointers and lose their length; adding a gadget
// means changing its table, its tag list and the count here. The top is 11, or 187 minus the
// height where a window is too high for that: 187 - 185 = 2 for TabsPrefs.
const WindowDefinition WindowCatalogue[kWindowSlots] = {
    {"GoToPage", 0, 1, 0, 11, 233, 50, 0x100E, 0x022C0241, GoToPageNGad, 3, GoToPageGTags, GoToPageBoxes, 1},
    {"LineHeight", 1, 5, 0, 11, 219, 85, 0x100E, 0x022C0261, LineHeightNGad, 4, LineHeightGTags, LineHeightBoxes, 1},
    {"LineSpace", 2, 10, 0, 11, 274, 50, 0x100E, 0x022C0241, LineSpaceNGad, 3, LineSpaceGTags, LineSpaceBoxes, 1},
    {"FindReplc", 3, 12, 0, 11, 476, 106, 0x100E, 0x022C0241, FindReplcNGad, 12, FindReplcGTags, FindReplcBoxes, 1},
    {"Paragraph", 4, 24, 0, 11, 431, 163, 0x100E, 0x022C0261, ParagraphNGad, 26, ParagraphGTags, ParagraphBoxes, 1},
    {"Layout", 5, 52, 0, 11, 469, 145, 0x100E, 0x022C0241, LayoutNGad, 17, LayoutGTags, LayoutBoxes, 1},
    {"PageSize", 6, 68, 0, 11, 375, 118, 0x100E, 0x026C0271, PageSizeNGad, 9, PageSizeGTags, PageSizeBoxes, 1},
    {"DispPrefs", 7, 82, 0, 1, 469, 186, 0x100E, 0x022C0261, DispPrefsNGad, 19, DispPrefsGTags, DispPrefsBoxes, 1},
    {"ItemForm", 8, 112, 0, 11, 471, 121, 0x100E, 0x022C0261, ItemFormNGad, 9, ItemFormGTags, ItemFormBoxes, 1},
    {"TabPrefs", 9, 126, 0, 11, 237, 114, 0x100E, 0x022C0261, TabPrefsNGad, 8, TabPrefsGTags, TabPrefsBoxes, 1},
    {"GeneralPrf", 10, 134, 0, 11, 526, 153, 0x100E, 0x022C0241, GeneralPrfNGad, 19, GeneralPrfGTags, GeneralPrfBoxes, 1},
    {"LocalePrf", 11, 162, 0, 11, 476, 83, 0x100E, 0x022C0261, LocalePrfNGad, 9, LocalePrfGTags, LocalePrfBoxes, 1},
    {"IOPrefs", 12, 171, 0, 11, 399, 176, 0x100E, 0x022C0241, IOPrefsNGad, 12, IOPrefsGTags, IOPrefsBoxes, 1},
    {"PaletePrf", 13, 191, 0, 11, 368, 133, 0x100E, 0x022C0271, PaletePrfNGad, 9, PaletePrfGTags, PaletePrfBoxes, 1},
    {"Summary", 14, 207, 0, 11, 403, 107, 0x100E, 0x022C0241, SummaryNGad, 8, SummaryGTags, SummaryBoxes, 1},
    {"SpellPrf", 15, 215, 0, 11, 518, 126, 0x100E, 0x022C0271, SpellPrfNGad, 16, SpellPrfGTags, SpellPrfBoxes, 1},
    {"Print", 16, 236, 0, 11, 517, 161, 0x100E, 0x022C0261, PrintNGad, 22, PrintGTags, PrintBoxes, 1},
    {"PrtSetup", 17, 264, 0, 11, 566, 156, 0x100E, 0x022C0271, PrtSetupNGad, 14, PrtSetupGTags, PrtSetupBoxes, 1},
    {"SpellCheck", 18, 292, 0, 11, 549, 68, 0x100E, 0x026C0679, SpellCheckNGad, 9, SpellCheckGTags, SpellCheckBoxes, 1},
    {"PrintStatus", 19, 301, 0, 11, 312, 51, 0x1006, 0x00000041, PrintStatusNGad, 3, PrintStatusGTags, PrintStatusBoxes, 1},
    {"PrtBorder", 20, 304, 0, 11, 192, 127, 0x100E, 0x022C0241, PrtBorderNGad, 8, PrtBorderGTags, PrtBorderBoxes, 1},
    {},   // no window
    {"Zoom", 22, 321, 0, 11, 313, 47, 0x100E, 0x022C0271, ZoomNGad, 4, ZoomGTags, ZoomBoxes, 1},
    {"PictPref", 23, 325, 0, 5, 488, 182, 0x100E, 0x022C0241, PictPrefNGad, 25, PictPrefGTags, PictPrefBoxes, 1},
    {"FontReq", 24, 347, 0, 11, 379, 136, 0x100E, 0x026C0679, FontReqNGad, 5, FontReqGTags, FontReqBoxes, 1},
    {"AutoCorr", 25, 351, 0, 5, 369, 182, 0x100E, 0x026C0279, AutoCorrNGad, 8, AutoCorrGTags, AutoCorrBoxes, 1},
    {"GetStr", 26, 357, 0, 11, 403, 50, 0x100E, 0x022C0241, GetStrNGad, 4, GetStrGTags, GetStrBoxes, 1},
    {"Colors", 27, 359, 0, 11, 383, 100, 0x100E, 0x026C0279, ColorsNGad, 6, ColorsGTags, ColorsBoxes, 1},
    {"FramePref", 28, 361, 0, 5, 555, 182, 0x100E, 0x022C0261, FramePrefNGad, 27, FramePrefGTags, FramePrefBoxes, 1},
    {"FontDef", 29, 394, 0, 11, 343, 148, 0x100E, 0x022C0241, FontDefNGad, 13, FontDefGTags, FontDefBoxes, 1},
    {"TabsPrefs", 30, 405, 0, 2, 613, 185, 0x100E, 0x022C0241, TabsPrefsNGad, 47, TabsPrefsGTags, TabsPrefsBoxes, 1},
    {"StylePrefs", 31, 432, 0, 11, 476, 175, 0x100E, 0x026C0679, StylePrefsNGad, 23, StylePrefsGTags, StylePrefsBoxes, 1},
    {"BorPrefs", 32, 455, 0, 11, 455, 110, 0x100E, 0x022C0241, BorPrefsNGad, 12, BorPrefsGTags, BorPrefsBoxes, 1},
    {"IndexStyle", 33, 469, 0, 11, 283, 85, 0x100E, 0x022C0261, IndexStyleNGad, 4, IndexStyleGTags, IndexStyleBoxes, 1},
    {"AutoTable", 34, 473, 0, 8, 540, 179, 0x100E, 0x022C0241, AutoTableNGad, 26, AutoTableGTags, AutoTableBoxes, 1},
    {"TBarPrefs", 35, 499, 0, 11, 491, 148, 0x100E, 0x026C0279, TBarPrefsNGad, 6, TBarPrefsGTags, TBarPrefsBoxes, 1},
    {"Numbers", 36, 504, 0, 11, 476, 111, 0x100E, 0x022C0261, NumbersNGad, 11, NumbersGTags, NumbersBoxes, 1},
    {"TextInfo", 37, 509, 0, 11, 489, 128, 0x100E, 0x022C0241, TextInfoNGad, 12, TextInfoGTags, TextInfoBoxes, 1},
};

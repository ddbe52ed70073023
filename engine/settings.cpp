// Codecs of the document settings blocks, and the paper sizes.
#include "engine/settings.h"

const MUNIT paper_sizes[6][2] = {
    {125858, 178583}, {178583, 252567}, {252567, 357165}, {154772, 218551}, {183600, 237600}, {183600, 302400},
};

uint32_t PaperFormatOfSize(MUNIT width, MUNIT height)
{
    for (uint32_t f = 0; f < 6; f++)
        if (paper_sizes[f][0] == width && paper_sizes[f][1] == height) return f;
    return PAPER_USER;
}

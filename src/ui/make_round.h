#pragma once
// A round picture: on start, the raw image's texture is replaced by a copy
// that keeps the disc of radius half the side, centred, and clears the
// corners to transparent black. The copy is a run-time picture named after
// the source with "_round" added.
//
// For a picture that is not square the disc is measured on the shorter side
// and centred on the longer one, and the copy keeps the source's size.
#include <string>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/texture.h"
#include "platform/ui.h"

class MakeRound : public eng::Component {
public:
    eng::Ref<eng::RawImage> PImage;  // the image to crop
    std::string texture;             // runtime: its source texture

    void Start() override;

    // The cropped copy of `source` (h rows of w pixels): a pixel at row c,
    // column d is kept when (c - cy)^2 + (d - cx2)^2 <= r^2.
    static eng::PixelImage CalculateTexture(int h, int w, int r, int cx2, int cy, const eng::PixelImage& source);

    void VisitFields(eng::FieldVisitor& v) override { eng::Field(v, "PImage", PImage); }
};

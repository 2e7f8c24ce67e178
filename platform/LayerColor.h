#pragma once
// A layer filled with one colour and opacity (dim layers behind panels, backdrops). It
// takes no touches. Main thread only.

#include "platform/Color.h"
#include "platform/Layer.h"

namespace platform {

class LayerColor : public Layer {
 public:
  // Covers the design size unless a size is given.
  static RefPtr<LayerColor> create(Color4B color);
  static RefPtr<LayerColor> create(Color4B color, Size size);
  explicit LayerColor(Color4B color);
  LayerColor(Color4B color, Size size);
  std::string_view typeName() const override { return "LayerColor"; }
};

}  // namespace platform

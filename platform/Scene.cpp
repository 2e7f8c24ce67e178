/*
 * Gives scenes and layers their starting size, the director's design size, and splits a colour
 * layer's colour into a tint and an opacity.
 */
#include "platform/Scene.h"

#include "platform/Director.h"
#include "platform/Layer.h"
#include "platform/LayerColor.h"

namespace platform {
namespace {

void coverDesignSize(Node& node) {
  // With this flag the position names the lower-left corner, although the anchor is the centre.
  node.setIgnoreAnchorPointForPosition(true);
  node.setAnchorPoint({0.5f, 0.5f});
  node.setContentSize(Director::shared().winSize());
}

}  // namespace

Scene::Scene() { coverDesignSize(*this); }

Layer::Layer() { coverDesignSize(*this); }

LayerColor::LayerColor(Color4B color) : LayerColor(color, Director::shared().winSize()) {}

LayerColor::LayerColor(Color4B color, Size size) {
  setContentSize(size);
  setColor({color.r, color.g, color.b});
  // Alpha travels apart from the three colour channels.
  setOpacity(color.a);
}

RefPtr<LayerColor> LayerColor::create(Color4B color) { return makeRef<LayerColor>(color); }

RefPtr<LayerColor> LayerColor::create(Color4B color, Size size) {
  return makeRef<LayerColor>(color, size);
}

}  // namespace platform

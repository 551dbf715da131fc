// Scene-data names, fields and operations of the UI components.
#include "platform/core/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace cc {
namespace {

// Shared by the components that draw something; each calls it with its own builder before adding
// its own fields.
template <class T>
void describeGraphic(TypeBuilder<T>& t) {
    t.template field<glm::vec4>("color", &T::color);
    t.template field<bool>("raycastTarget", &T::raycastTarget);
}

template <class T>
void describeSelectable(TypeBuilder<T>& t) {
    // The value type is spelled out: the type of &T::interactable names Selectable, the class that
    // declares the member, and not T.
    t.template field<bool>("interactable", &T::interactable);
    t.template field<glm::vec4>("normalColor", &T::normalColor);
    t.template field<glm::vec4>("pressedColor", &T::pressedColor);
    t.template field<glm::vec4>("disabledColor", &T::disabledColor);
    t.template field<Handle<GameObject>>("targetGraphic", &T::targetGraphic);
}

}  // namespace

// Each string is the name scene data uses. A member can be renamed without touching the data, but
// a changed string no longer matches data written with the old one.
CC_REGISTER_COMPONENT(RectTransform) {
    t.field("anchorMin", &RectTransform::anchorMin);
    t.field("anchorMax", &RectTransform::anchorMax);
    t.field("pivot", &RectTransform::pivot);
    t.field("sizeDelta", &RectTransform::sizeDelta);
    t.field("anchoredPosition", &RectTransform::anchoredPosition);
}

CC_REGISTER_COMPONENT(Canvas) { t.field("sortOrder", &Canvas::sortOrder); }

CC_REGISTER_COMPONENT(CanvasGroup) {
    t.field("alpha", &CanvasGroup::alpha);
    // Separate from the flag of the same name on a Selectable, which keeps its own value whatever
    // the group says.
    t.field("interactable", &CanvasGroup::interactable);
    t.field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    t.field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    t.op("SetAlpha", &CanvasGroup::setAlpha);
}

CC_REGISTER_COMPONENT(CanvasScaler) {
    t.field("uiScaleMode", &CanvasScaler::uiScaleMode);
    t.field("referenceResolution", &CanvasScaler::referenceResolution);
    t.field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    t.field("scaleFactor", &CanvasScaler::scaleFactor);
}

CC_REGISTER_COMPONENT(Image) {
    describeGraphic(t);
    t.field("sprite", &Image::sprite);
    t.field("preserveAspect", &Image::preserveAspect);
    // Stored as given; addImage clamps it to 0..1 when drawing.
    t.field("fillAmount", &Image::fillAmount);
    // This, borderWidth and shadowSize are in canvas units; addImage multiplies them by the pixels
    // per unit.
    t.field("cornerRadius", &Image::cornerRadius);
    t.field("borderWidth", &Image::borderWidth);
    t.field("borderColor", &Image::borderColor);
    t.field("shadowSize", &Image::shadowSize);
}

CC_REGISTER_COMPONENT(RawImage) {
    describeGraphic(t);
    // The data name differs from the member, which holds a path and not the loaded picture.
    t.field("texture", &RawImage::texturePath);
    t.field("uvRect", &RawImage::uvRect);
}

CC_REGISTER_COMPONENT(Text) {
    describeGraphic(t);
    t.field("text", &Text::text);
    t.field("fontSize", &Text::fontSize);
    // Kept as a string and parsed at layout, where an unknown name falls back to UpperLeft.
    t.field("alignment", &Text::alignment);
    t.field("wrap", &Text::wrap);
    t.field("bold", &Text::bold);
    // Wins over bold when both are set, as Text::layout tests it first.
    t.field("title", &Text::title);
    t.field("lineSpacing", &Text::lineSpacing);
    t.op("SetText", &Text::setText);
}

CC_REGISTER_COMPONENT(Button) {
    describeSelectable(t);
    t.field("onClick", &Button::onClick);
    t.op("Press", &Button::press);
}

CC_REGISTER_COMPONENT(Slider) {
    describeSelectable(t);
    t.field("minValue", &Slider::minValue);
    t.field("maxValue", &Slider::maxValue);
    // A plain member, so writing it here neither clamps nor notifies; the SetValue operation goes
    // through setValue, which does both.
    t.field("value", &Slider::value);
    t.field("wholeNumbers", &Slider::wholeNumbers);
    t.field("onValueChanged", &Slider::onValueChanged);
    t.field("fillRect", &Slider::fillRect);
    t.field("handleRect", &Slider::handleRect);
    t.op("SetValue", &Slider::setValue);
}

CC_REGISTER_COMPONENT(Toggle) {
    describeSelectable(t);
    // Written directly too, without calling listeners, unlike SetIsOn.
    t.field("isOn", &Toggle::isOn);
    t.field("onValueChanged", &Toggle::onValueChanged);
    t.field("graphic", &Toggle::graphicObject);
    t.op("SetIsOn", &Toggle::setIsOn);
}

}  // namespace cc

#pragma once

#include "platform/runtime/Color.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandlers.h"

namespace engine {

// The tints a selectable gives its target graphic in each state.
struct ColorBlock
{
    Color normal { 1, 1, 1, 1 };
    Color highlighted { 0.96f, 0.96f, 0.96f, 1 };
    Color pressed { 0.784f, 0.784f, 0.784f, 1 };
    Color disabled { 0.784f, 0.784f, 0.784f, 0.5f };
};

// The base of the UI controls: an interactable flag (and-ed with the canvas groups above) and
// the colour-tint look of its state. The tint is applied in the late update, so the frame
// drawn right after a press shows it.
//
//   button.SetTargetGraphic(&background);            // tinted normal, highlighted, pressed, disabled
//   button.SetInteractable(false);                   // takes no input and shows the disabled tint
class Selectable : public Component,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public PointerDownHandler,
                   public PointerUpHandler
{
public:
    enum class State
    {
        Normal,
        Highlighted,
        Pressed,
        Disabled,
    };

    // Its own flag and every canvas group above allowing it.
    bool IsInteractable() const;
    void SetInteractable(bool interactable) { m_interactable = interactable; }
    // The graphic tinted for the state; the first graphic on the object unless set.
    Graphic* TargetGraphic() const { return m_targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic);
    const ColorBlock& Colors() const { return m_colors; }
    void SetColors(ColorBlock colors) { m_colors = colors; }
    State CurrentState() const;
    bool IsPressed() const { return m_pressed; }
    bool IsHovered() const { return m_hovered; }

    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

protected:
    void Awake() override;
    void LateUpdate() override { ApplyTint(); }
    void OnDisable() override;
    void ApplyTint();

private:
    Ref<Graphic> m_targetGraphic;
    ColorBlock m_colors;
    bool m_interactable { true };
    bool m_hovered { false };
    bool m_pressed { false };
};

} // namespace engine

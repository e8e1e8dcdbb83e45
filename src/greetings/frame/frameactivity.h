#pragma once

namespace tavolin::greetings {

// A game that runs inside the section frame (body parts, clothes, colouring).
// The frame owns it (SectionFrame::setActivity) and deletes it before its
// own controls; the frame forwards its buttons to it.
class FrameActivity {
  public:
    virtual ~FrameActivity() = default;

    // The check button.
    virtual void check() {}
    // The previous and next buttons (after they have shown their normal look).
    virtual void prev() {}
    virtual void next() {}
    // The home button. In gameMode 1 (colouring) the frame has asked its
    // question already and leaves whatever this returns. In the other game
    // modes the activity asks what it needs ("Тус нааданһаа гарахашни гү?")
    // and returns true to go back to the menu.
    virtual bool leave() { return true; }
};

}  // namespace tavolin::greetings

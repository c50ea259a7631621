#pragma once
// A popup with a title and a message: two centred, wrapped text fields in the content clip,
// laid out above the buttons, with the background fitted to the texts' height. Subclasses
// choose the font and the two text formats.

#include <memory>
#include <string>

#include "platform/display/TextField.h"
#include "platform/display/TextFormat.h"
#include "trelk/will/Popup.h"

namespace trelk::will {

class MessagePopup : public Popup {
public:
    static constexpr double TITLE_HEIGHT = 100;
    static constexpr double MESSAGE_HEIGHT = 300;

    explicit MessagePopup(BaseScreenManager* manager, bool hasOverlay = true);
    ~MessagePopup() override;

    [[nodiscard]] std::string className() const override { return "MessagePopup"; }

    void construct() override;
    void generateContent() override;
    // Needs contentRectangle, so it comes after init.
    virtual void initialiseText(const std::string& title, const std::string& message);
    virtual void changeText(const std::string& title, const std::string& message);
    void resizeBackground() override;

    std::shared_ptr<platform::TextField> titleText;
    std::shared_ptr<platform::TextField> messageText;
    // The font the texts render with; empty is the platform's default.
    std::string font;

protected:
    virtual void setFont();
    virtual void setTitleTextFormat();
    virtual void setMessageTextFormat();
    virtual void resizeBackgroundWidth(double offset);
    virtual void centerTheText();

    platform::TextFormat titleTextFormat;
    platform::TextFormat messageTextFormat;
};

}  // namespace trelk::will

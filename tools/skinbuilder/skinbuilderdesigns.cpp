/*
 * Lays out the four skin designs, minimal(), full(), phone() and vr(), from shared building blocks
 * such as panel(), button() and text(), and defines the colour themes they are built with. Each
 * design makes a new skin, adds elements below its root, wires them with actions and with rules
 * for visibility and position, adds the hotspot templates and finally exposes its colours.
 * Elements refer to each other by id strings that the compiler does not check, so an id has to be
 * changed wherever it is named. The colours come last because they need the tooltip ids collected
 * with the hotspot templates.
 */
#include "skinbuilderdesigns.h"

#include "skinelementcloner.h"
#include "skinelementexternal.h"
#include "skinelementmap.h"
#include "skinelementnodeimage.h"
#include "skinelementpdf.h"
#include "skinelementscrollarea.h"
#include "skinelementvideo.h"
#include "skinvocabulary.h"

namespace FhSkinBuilder {
namespace {

// A popup in the middle of the window with a close button; `content` adds
// what it shows.
SkinElementSPtr popup(const SkinElementSPtr &root, const QDir &icons, const Theme &t, const QString &id, const QString &label,
                      const QString &veilId)
{
    // The sizes are given as plain numbers and turned into percentages afterwards: 10 + 80 + 10
    // across and 15 + 70 + 15 down, which centres the popup in a window of any size.
    auto frame = panel(root, t, id, 0, 0, 80, 70, TopLeft, 10);
    frame->widthUnit = SkinUnit::Percent;
    frame->heightUnit = SkinUnit::Percent;
    frame->x = 10;
    frame->y = 15;
    frame->setXUnit(SkinUnit::Percent);
    frame->setYUnit(SkinUnit::Percent);
    // Hidden at first; an action has to show it.
    frame->visible = false;
    frame->ariaRole = QStringLiteral("dialog");
    frame->ariaLabel = label;
    frame->zIndex = 10;
    auto close = button(frame, icons, t, id + QStringLiteral("_close"), QStringLiteral("close"), QStringLiteral("Close"), 8, 8, TopRight);
    // Above what the popup shows, so a long title cannot cover it.
    close->zIndex = 1;
    // Popup and veil are separate elements, so closing takes two actions. With the first alone the
    // veil would stay up after its popup has gone.
    act(close, "click", "hide", QString(), QString(), id);
    act(close, "click", "hide", QString(), QString(), veilId);
    return frame;
}

} // namespace


// Minimal: the node title and a few round buttons in a corner.
SkinSPtr minimal(const QDir &icons, const Theme &t)
{
    SkinSPtr skin = newSkin(1024, 600);
    const SkinElementSPtr root = skin->root;
    auto title = text(root, t, QStringLiteral("node_title"), QStringLiteral("$ut"), 12, 12, 60, 32, 18);
    percentWidth(title);
    title->ariaRole = QStringLiteral("heading");
    title->backgroundEnabled = true;
    title->backgroundColor = t.panel;
    title->borderRadius = 6;
    title->autoSize = true;
    // As wide as its text, up to the player's width beside the margins; a longer one ends in "…".
    title->cssStyles = QStringLiteral("max-width: calc(100% - 24px);");
    title->cssStylesInner = QStringLiteral("text-overflow: ellipsis;");
    // The step is a button and a gap of 8: 48 for a button of 40. Each button takes its place from
    // nextX(), so the order in which they are made is their order in the row.
    Row row{BottomRight, 12, 12, t.button + 8.0};
    auto full = button(root, icons, t, QStringLiteral("button_fullscreen"), QStringLiteral("fullscreen"), QStringLiteral("Full screen"),
                       row.nextX(), 12, BottomRight);
    act(full, "click", "togglefullscreen");
    auto rotate = button(root, icons, t, QStringLiteral("button_autorotate"), QStringLiteral("autorotate"),
                         QStringLiteral("Auto rotate"), row.nextX(), 12, BottomRight);
    act(rotate, "click", "toggleautorotate");
    auto info = button(root, icons, t, QStringLiteral("button_info"), QStringLiteral("info"), QStringLiteral("About this view"),
                       row.nextX(), 12, BottomRight);
    // A sound that plays on can be stopped, and a tour of several languages read in another:
    // each button only where the tour has what it switches, the row closing up behind it.
    auto sound = button(root, icons, t, QStringLiteral("button_sound"), QStringLiteral("sound"), QStringLiteral("Sound on or off"),
                        row.nextX(), 12, BottomRight);
    auto language = button(root, icons, t, QStringLiteral("button_language"), QStringLiteral("language"), QStringLiteral("Language"),
                           row.nextX(), 12, BottomRight);
    auto gyro = button(root, icons, t, QStringLiteral("button_gyro"), QStringLiteral("gyro"), QStringLiteral("Gyroscope"), row.nextX(), 12,
                       BottomRight);
    gyroButton(gyro);
    // The tests describe what a tour lacks. The same test hides a button, through the false passed
    // to visibleWhen(), and moves the buttons behind it back by one step.
    const Test silent{"hassounds", "equal", QStringLiteral("false")};
    const Test oneLanguage{"numtranslations", "equal", QStringLiteral("0")};
    visibleWhen(sound, silent, false);
    visibleWhen(language, oneLanguage, false);
    // A button needs one rule for each button before it that can be missing: language has one,
    // gyro two. In a tour with neither sound nor languages, gyro has two steps of 48 to make up,
    // 96 in all, for a button of 40.
    shiftWhen(language, silent, -row.step, 0);
    shiftWhen(gyro, silent, -row.step, 0);
    shiftWhen(gyro, oneLanguage, -row.step, 0);
    // The ids must be those of the elements made below. The language menu stands only in the first
    // list, while the two dialogs stand in both.
    const Panels panels{{QStringLiteral("info_panel"), QStringLiteral("hotspot_panel"), QStringLiteral("language_menu")},
                        {QStringLiteral("info_panel"), QStringLiteral("hotspot_panel")},
                        QStringLiteral("popup_veil")};
    act(sound, "click", "togglemuted", QString(), QString(), QStringLiteral("_all"));
    soundState(skin, sound, icons, t);
    // Starts 8 above the row's upper edge: at 60 for a button of 40.
    languageMenu(root, t, 12, 12 + t.button + 8, BottomRight);
    opens(language, QStringLiteral("language_menu"), panels, true);
    veil(root, panels);
    // The node's information from its button, a hotspot's own from the hotspot.
    const auto dialog = [&](const QString &id, const QString &textId, const QString &content, const QString &label) {
        // Anchored to the bottom right like the row, 12 above its upper edge. Both dialogs share
        // this place.
        auto box = panel(root, t, id, 12, 12 + t.button + 12, 320, 140, BottomRight);
        // On a phone narrower than the box it keeps the window's margins.
        box->cssStyles = QStringLiteral("max-width: calc(100% - 24px);");
        box->visible = false;
        box->zIndex = 10;
        box->ariaRole = QStringLiteral("dialog");
        box->ariaLabel = label;
        // The width leaves the close button its corner. In the box of 320 with a button of 40 the
        // text is 256 wide, from 8 to 264, and the close button begins at 272.
        auto words = text(box, t, textId, content, 8, 8, 304 - t.button - 8, 124, 14);
        // The same sum seen from the box: 24 and the button make 64, and 320 less 64 is 256 again.
        // This keeps the text clear of the button when the box gets narrower.
        widthLess(words, 24 + t.button);
        scrolls(words);
        // A click anywhere on the box closes it, not just one on the close button, and has to take
        // the veil along as well.
        act(box, "click", "hide", QString(), QString(), id);
        act(box, "click", "hide", QString(), QString(), panels.veil);
        // A keyboard visitor closes it as every dialog closes.
        auto close = button(box, icons, t, id + QStringLiteral("_close"), QStringLiteral("close"), QStringLiteral("Close"), 8, 8, TopRight);
        close->zIndex = 1;
        act(close, "click", "hide", QString(), QString(), id);
        act(close, "click", "hide", QString(), QString(), panels.veil);
    };
    dialog(QStringLiteral("info_panel"), QStringLiteral("info_text"), QStringLiteral("$ut<br>$ud"), QStringLiteral("About this view"));
    // Has no text of its own; its text element is the one named to the hotspot templates below as
    // infoText.
    dialog(QStringLiteral("hotspot_panel"), QStringLiteral("hotspot_text"), QString(), QStringLiteral("Information"));
    opens(info, QStringLiteral("info_panel"), panels, false);
    QStringList tips;
    // The three empty entries stand for picture, video and document, for which this design has no
    // popups.
    Popups popups{QStringLiteral("hotspot_panel"), {}, {}, {}, panels};
    popups.infoText = QStringLiteral("hotspot_text");
    // Has to run before the colours are exposed: tips is empty until then, and the lists below add
    // it to their own ids.
    hotspotTemplates(skin, icons, t, popups, tips);
    // Elements are reached by the ids listed here, so a new panel or text has to be added to
    // follow the exposed colour.
    exposeColour(skin, QStringLiteral("Panel"), t.panel,
                 {{5, QStringList{"node_title"} + tips}, {1, {"info_panel", "hotspot_panel", "language_menu"}}});
    exposeColour(skin, QStringLiteral("Text"), t.text, {{9, QStringList{"node_title", "info_text", "hotspot_text", "language_item"} + tips}});
    exposeSvgColours(skin, t);
    return skin;
}

// The flag index picks the shape of the thumbnail menu: a column below the header when true, a
// strip above the buttons when false. The rest of the design is the same for both.
SkinSPtr full(const QDir &icons, const Theme &t, bool index)
{
    SkinSPtr skin = newSkin(1280, 720);
    const SkinElementSPtr root = skin->root;
    variable(skin, QStringLiteral("vis_thumbnails"), 2, QStringLiteral("false"), QStringLiteral("Whether the thumbnail menu is open"));
    // The first list holds the menus, the message and the popups, the second only the five popups.
    // A new popup belongs in both.
    const Panels panels{{QStringLiteral("language_menu"), QStringLiteral("map_panel"), QStringLiteral("thumbnail_menu"),
                         QStringLiteral("vr_message"), QStringLiteral("popup_info"), QStringLiteral("popup_node_info"),
                         QStringLiteral("popup_image"), QStringLiteral("popup_video"), QStringLiteral("popup_pdf")},
                        {QStringLiteral("popup_info"), QStringLiteral("popup_node_info"), QStringLiteral("popup_image"),
                         QStringLiteral("popup_video"), QStringLiteral("popup_pdf")},
                        QStringLiteral("popup_veil")};

    // Narrow enough for the smallest phones beside its margin.
    auto header = panel(root, t, QStringLiteral("header"), 12, 12, 336, 64, TopLeft);
    // 24 is the margin of 12 on both sides. The full width of 336 needs a player of 360; at 320
    // the header shrinks to 296.
    header->cssStyles = QStringLiteral("max-width: calc(100% - 24px);");
    auto title = text(header, t, QStringLiteral("node_title"), QStringLiteral("$ut"), 8, 6, 320, 28, 20);
    // Keeps 8 free on both sides when the header shrinks; at full width that gives the 320 set
    // above.
    widthLess(title, 16);
    title->ariaRole = QStringLiteral("heading");
    title->fontWeight = SkinVocabulary::value(SkinEnum::FontWeight, "bold", title->fontWeight);
    auto description = text(header, t, QStringLiteral("node_description"), QStringLiteral("$ud"), 8, 34, 320, 24, 14);
    widthLess(description, 16);
    // A slightly darker shade sets the description behind the title. Its id is not among those
    // exposed as "Text" below, so it keeps this shade.
    description->textColor = t.text.darker(115);

    // Buttons along the bottom right, those a tour may lack last; the menu
    // of languages opens above its button.
    Row row{BottomRight, 12, 12, t.button + 8.0};
    struct Spec { const char *id, *icon, *label; };
    // The order decides more than the place in the row: the entries from index 5 on, thumbnails to
    // gyro, form the second row of a narrow player, and the rules that close gaps count on which
    // button comes after which.
    const Spec specs[] = {
        {"button_fullscreen", "fullscreen", "Full screen"},
        {"button_autorotate", "autorotate", "Auto rotate"},
        {"button_projection", "projection", "Change projection"},
        {"button_vr", "vr", "Enter VR"},
        {"button_info", "info", "About this view"},
        {"button_thumbnails", "menu", "All views"},
        {"button_sound", "sound", "Sound on or off"},
        {"button_language", "language", "Language"},
        {"button_map", "map", "Floor plan"},
        {"button_gyro", "gyro", "Gyroscope"},
    };
    // Looked up by id below. The operator [] of a QMap that is not const adds a null pointer for a
    // key it does not know, so a mistyped id shows only when the program runs.
    QMap<QString, SkinElementSPtr> buttons;
    for (const Spec &s : specs) {
        auto b = button(root, icons, t, QLatin1String(s.id), QLatin1String(s.icon), QLatin1String(s.label), row.nextX(), 12, BottomRight);
        buttons.insert(QLatin1String(s.id), b);
    }
    // Where the row does not fit, its last four buttons make a second row
    // above the first, and what opens above the row moves up with it.
    const int narrow = 24 + int(std::size(specs) * row.step);
    const double lift = row.step;
    // The count starts again at the margin. With a step of 48 the thumbnails button goes to 12,
    // sound to 60, language to 108, map to 156 and gyro to 204, all of them 60 above the bottom
    // edge.
    for (int i = 5; i < int(std::size(specs)); ++i)
        whenNarrow(buttons[QLatin1String(specs[i].id)], narrow, 12 + (i - 5) * row.step, 12 + lift);
    const Test silent{"hassounds", "equal", QStringLiteral("false")};
    const Test oneLanguage{"numtranslations", "equal", QStringLiteral("0")};
    const Test noPlan{"hasfloorplan", "equal", QStringLiteral("false")};
    // The false at the end means hidden while the test holds.
    visibleWhen(buttons["button_sound"], silent, false);
    visibleWhen(buttons["button_language"], oneLanguage, false);
    visibleWhen(buttons["button_map"], noPlan, false);
    // A list of one node is no menu: a single node's tour has none, and the row closes up.
    const Test oneNode{"nodescount", "lowerequal", QStringLiteral("1")};
    visibleWhen(buttons["button_thumbnails"], oneNode, false);
    for (const char *after : {"button_sound", "button_language", "button_map", "button_gyro"})
        shiftWhen(buttons[QLatin1String(after)], oneNode, -row.step, 0);
    // Again one rule for each earlier button that may be missing. For a step of 48, a tour without
    // sound and with one language moves the map button from 396 to 300 on a wide player.
    shiftWhen(buttons["button_language"], silent, -row.step, 0);
    shiftWhen(buttons["button_map"], silent, -row.step, 0);
    shiftWhen(buttons["button_map"], oneLanguage, -row.step, 0);
    for (const Test &missing : {silent, oneLanguage, noPlan})
        shiftWhen(buttons["button_gyro"], missing, -row.step, 0);
    gyroButton(buttons["button_gyro"]);
    // The VR button shows only where VR can start; the row closes up behind
    // it, the second row of a narrow player apart.
    const Test noVr{"vravailable", "equal", QStringLiteral("false")};
    visibleWhen(buttons["button_vr"], noVr, false);
    // Comes right after the VR button and stays in the first row at any width, so it needs no test
    // of the width.
    shiftWhen(buttons["button_info"], noVr, -row.step, 0);
    // On a narrow player these stand in a row of their own, where the VR button leaves no gap;
    // moving them anyway would put the first one at 12 - 48 = -36. So both tests have to hold: no
    // VR and a player at least as wide as narrow.
    for (int i = 5; i < int(std::size(specs)); ++i)
        shiftWhenAll(buttons[QLatin1String(specs[i].id)], {noVr, {"playerwidth", "greaterequal", QString::number(narrow)}}, -row.step, 0);
    act(buttons["button_fullscreen"], "click", "togglefullscreen");
    act(buttons["button_autorotate"], "click", "toggleautorotate");
    projectionToggle(buttons["button_projection"]);
    vrButton(buttons["button_vr"], panels);
    act(buttons["button_sound"], "click", "togglemuted", QString(), QString(), QStringLiteral("_all"));
    soundState(skin, buttons["button_sound"], icons, t);
    // The message, the map and the thumbnail strip share this height, 12 above the row, and rise
    // by lift once there is a second row: from 64 to 112 for a button of 40, where the second row
    // ends at 100.
    auto message = vrMessage(root, t, 12, 12 + t.button + 12, BottomRight);
    whenNarrow(message, narrow, message->x, message->y + lift);

    auto languages = languageMenu(root, t, 12 + 5 * row.step, 12 + t.button + 8, BottomRight);
    opens(buttons["button_language"], QStringLiteral("language_menu"), panels, true);
    // Goes to the margin as well as up, since its usual place five steps in belongs to the wide
    // row.
    whenNarrow(languages, narrow, 12, languages->y + lift);

    auto mapPanel = floorPlan(root, t, 12, 12 + t.button + 12, 300, 220, BottomRight);
    opens(buttons["button_map"], QStringLiteral("map_panel"), panels, true);
    whenNarrow(mapPanel, narrow, mapPanel->x, mapPanel->y + lift);

    // Thumbnails of the nodes; the cloner's tag filter is exposed, so the
    // output settings choose which nodes it lists.
    auto menu = panel(root, t, QStringLiteral("thumbnail_menu"), 12, 12 + t.button + 12, 0, 0, index ? TopLeft : BottomLeft);
    // The panel was made without a size because the two forms use different units. The column
    // starts at 88, which is 12 below the header's lower edge at 76. The strip is 112 high: the
    // cell of 100, the offset of 4 and the scrollbar of 6 make 110.
    if (index) {
        menu->y = 88;
        menu->width = 148;
        menu->height = 60;
        menu->heightUnit = SkinUnit::Percent;
    } else {
        menu->width = 70;
        menu->widthUnit = SkinUnit::Percent;
        menu->height = 112;
    }
    menu->visible = false;
    menu->ariaRole = QStringLiteral("menu");
    menu->ariaLabel = QStringLiteral("All views");
    // Only the strip stands above the buttons. The column is measured from the top and does not
    // meet the second row this way.
    if (!index)
        whenNarrow(menu, narrow, menu->x, menu->y + lift);
    auto scroll = add<SkinElementScrollarea>(menu, SkinKind::Scrollarea, QStringLiteral("thumbnail_scroll"), 4, 4, 100, 100);
    scroll->widthUnit = SkinUnit::Percent;
    scroll->heightUnit = SkinUnit::Percent;
    scroll->borderWidth = 0;
    scroll->backgroundEnabled = false;
    scroll->scrollbarsWidth = 6;
    // One cell, repeated for the nodes. Its 136 by 100 hold the picture of 128 by 72 with 4 around
    // it and the title from 76 down to 100; a change of one size has to be carried through to the
    // others.
    auto cloner = add<SkinElementCloner>(scroll, SkinKind::Cloner, QStringLiteral("thumbnail_cloner"), 0, 0, 136, 100);
    cloner->clonerSource = 0;
    cloner->clonerDirection = index ? 1 : 0;
    cloner->clonerExpose = true;
    cloner->clonerExposeDescription = QStringLiteral("Tags of the nodes in the thumbnail menu (empty: all)");
    // Reaches 3 beyond the picture on each side: it spans 1 to 135 across, the picture 4 to 132.
    currentMark(cloner, t, 1, 1, 134, 78, 8);
    auto thumb = add<SkinElementNodeImage>(cloner, SkinKind::NodeImage, QStringLiteral("thumbnail_image"), 4, 4, 128, 72);
    thumb->timestamp = previewTime();
    thumb->imageBorderRadius = 6;
    thumb->handCursor = true;
    thumb->ariaRole = QStringLiteral("menuitem");
    thumb->ariaLabel = QStringLiteral("$ut");
    // Puts the thumbnail in the tab order, so that the menu can be reached by keyboard.
    thumb->tabIndex = 0;
    act(thumb, "click", "gotonext", QStringLiteral("{$cnode}"));
    // As high as a line of its size with the padding, so that it cuts no letters.
    auto thumbTitle = text(cloner, t, QStringLiteral("thumbnail_title"), QStringLiteral("$ut"), 4, 76, 128, 24, 12);
    // The picture already has the title as its label; a screen reader would otherwise read it
    // twice.
    thumbTitle->ariaHidden = true;
    opens(buttons["button_thumbnails"], QStringLiteral("thumbnail_menu"), panels, true);

    // Popups of the hotspots: information, picture, video and document.
    // What they show starts below their close button.
    veil(root, panels);
    auto info = popup(root, icons, t, QStringLiteral("popup_info"), QStringLiteral("Information"), panels.veil);
    // Starts at 56 because the close button takes up the top: it ends at 48 for a button of 40.
    // The text is empty until a hotspot fills it.
    auto infoText = text(info, t, QStringLiteral("popup_info_text"), QString(), 16, 56, 90, 70, 16);
    infoText->widthUnit = SkinUnit::Percent;
    // 32 is the margin of 16 on both sides; the 72 taken off the height are the 56 above the text
    // and 16 below it.
    widthLess(infoText, 32);
    heightLess(infoText, 72);
    scrolls(infoText);
    // The button opens the popup about the node. The similar popup_info above belongs to the
    // hotspots.
    opens(buttons["button_info"], QStringLiteral("popup_node_info"), panels, false);
    auto nodeInfo = popup(root, icons, t, QStringLiteral("popup_node_info"), QStringLiteral("About this view"), panels.veil);
    auto nodeText = text(nodeInfo, t, QStringLiteral("popup_node_text"), QStringLiteral("<b>$ut</b><br>$ud<br>$ui"), 16, 56, 90, 70, 16);
    nodeText->widthUnit = SkinUnit::Percent;
    widthLess(nodeText, 32);
    heightLess(nodeText, 72);
    scrolls(nodeText);
    auto imagePopup = popup(root, icons, t, QStringLiteral("popup_image"), QStringLiteral("Picture"), panels.veil);
    auto picture = add<SkinElementExternal>(imagePopup, SkinKind::External, QStringLiteral("popup_image_file"), 16, 56, 90, 70);
    picture->widthUnit = SkinUnit::Percent;
    picture->heightUnit = SkinUnit::Percent;
    picture->externalScaling = SkinVocabulary::value(SkinEnum::ScalingMode, "min", 1);
    picture->borderWidth = 0;
    picture->backgroundEnabled = false;
    picture->altText = QStringLiteral("$hs");
    auto videoPopup = popup(root, icons, t, QStringLiteral("popup_video"), QStringLiteral("Video"), panels.veil);
    // The hotspot's video, with the browser's controls; closing the popup
    // takes it away, so that it stops.
    auto video = add<SkinElementVideo>(videoPopup, SkinKind::Video, QStringLiteral("popup_video_player"), 16, 56, 90, 70);
    video->widthUnit = SkinUnit::Percent;
    video->heightUnit = SkinUnit::Percent;
    video->videoType = SkinVocabulary::value(SkinEnum::VideoType, "url", 1);
    video->videoControls = true;
    video->autoplay = true;
    video->ariaLabel = QStringLiteral("Video");
    auto pdfPopup = popup(root, icons, t, QStringLiteral("popup_pdf"), QStringLiteral("Document"), panels.veil);
    // The hotspot's document in the document viewer the tour brings along.
    auto pdf = add<SkinElementPdf>(pdfPopup, SkinKind::Pdf, QStringLiteral("popup_pdf_viewer"), 16, 56, 90, 70);
    pdf->widthUnit = SkinUnit::Percent;
    pdf->heightUnit = SkinUnit::Percent;
    pdf->borderWidth = 0;
    pdf->ariaLabel = QStringLiteral("Document");
    // The video popup can be left by its close button or by the veil, so both get the action that
    // stops the player. They are looked up by id, which works only after the popup and the veil
    // have been made.
    for (const SkinElementSPtr &stop : {root->findById(QStringLiteral("popup_video_close"), false), root->findById(panels.veil, false)})
        act(stop, "click", "settext", QString(), QString(), QStringLiteral("popup_video_player"));

    QStringList tips;
    // In this order: information, picture, video, document. These are the frames to open; the four
    // ids set below name the elements inside them that receive the content.
    Popups popups{QStringLiteral("popup_info"), QStringLiteral("popup_image"), QStringLiteral("popup_video"), QStringLiteral("popup_pdf"),
                  panels};
    popups.infoText = QStringLiteral("popup_info_text");
    popups.imageFile = QStringLiteral("popup_image_file");
    popups.videoPlayer = QStringLiteral("popup_video_player");
    popups.pdfViewer = QStringLiteral("popup_pdf_viewer");
    hotspotTemplates(skin, icons, t, popups, tips);
    const QStringList panelIds{"header", "language_menu", "map_panel", "thumbnail_menu", "popup_info", "popup_node_info",
                               "popup_image", "popup_video", "popup_pdf"};
    exposeColour(skin, QStringLiteral("Panel"), t.panel, {{1, panelIds}, {5, QStringList{"vr_message"} + tips}});
    exposeColour(skin, QStringLiteral("Text"), t.text,
                 {{9, QStringList{"node_title", "thumbnail_title", "language_item", "popup_info_text", "popup_node_text", "vr_message"}
                          + tips}});
    exposeColour(skin, QStringLiteral("Accent"), t.accent, {{24, {"floorplan"}}, {1, {"thumbnail_current"}}});
    exposeSvgColours(skin, t);
    return skin;
}

SkinSPtr phone(const QDir &icons, const Theme &t)
{
    SkinSPtr skin = newSkin(390, 844);
    const SkinElementSPtr root = skin->root;
    // The two sheets stand in both lists. The thumbnails, the message, the language menu and the
    // map stand only in the first.
    const Panels panels{{QStringLiteral("thumbnail_menu"), QStringLiteral("info_sheet"), QStringLiteral("hotspot_sheet"),
                         QStringLiteral("vr_message"), QStringLiteral("language_menu"), QStringLiteral("map_panel")},
                        {QStringLiteral("info_sheet"), QStringLiteral("hotspot_sheet")},
                        QStringLiteral("popup_veil")};
    auto top = panel(root, t, QStringLiteral("title_bar"), 0, 0, 100, 52, TopLeft, 0);
    top->widthUnit = SkinUnit::Percent;
    // Margins of 5 percent on both sides leave 90 for the text; 10 above and below its 32 fill the
    // bar's height of 52.
    auto title = text(top, t, QStringLiteral("node_title"), QStringLiteral("$ut"), 5, 10, 90, 32, 18);
    title->setXUnit(SkinUnit::Percent);
    title->widthUnit = SkinUnit::Percent;
    title->ariaRole = QStringLiteral("heading");
    // The button with 8 above and below it. The sheets and the strip further down use the same sum
    // as their distance from the bottom, so that they rest on the bar.
    auto bar = panel(root, t, QStringLiteral("bottom_bar"), 0, 0, 100, t.button + 16, BottomLeft, 0);
    bar->widthUnit = SkinUnit::Percent;
    // Five targets spread over the bar.
    struct Spec { const char *id, *icon, *label; double percent; };
    // The percentages are the middles of five equal parts of the bar.
    const Spec specs[] = {{"button_thumbnails", "menu", "All views", 10},
                          {"button_info", "info", "About this view", 30},
                          {"button_autorotate", "autorotate", "Auto rotate", 50},
                          {"button_vr", "vr", "Enter VR", 70},
                          {"button_fullscreen", "fullscreen", "Full screen", 90}};
    QMap<QString, SkinElementSPtr> buttons;
    for (const Spec &s : specs) {
        auto b = button(bar, icons, t, QLatin1String(s.id), QLatin1String(s.icon), QLatin1String(s.label), 0, 8, TopLeft);
        // CSS places the left edge, so half a button is taken off to centre it. On a bar of 390
        // with buttons of 52, the first begins at 39 - 26 = 13 and the second at 117 - 26 = 91.
        b->xPosCSS = QStringLiteral("calc(%1% - %2px)").arg(s.percent).arg(t.button / 2);
        b->useXPosCSS = true;
        buttons.insert(QLatin1String(s.id), b);
    }
    act(buttons["button_fullscreen"], "click", "togglefullscreen");
    act(buttons["button_autorotate"], "click", "toggleautorotate");
    vrButton(buttons["button_vr"], panels);
    // Only where VR can start; the node menu only on a tour of more than one node.
    visibleWhen(buttons["button_vr"], {"vravailable", "equal", QStringLiteral("false")}, false);
    // A hidden button leaves its place in the bar empty. The others keep their fifths, unlike the
    // column on the right, which closes up.
    visibleWhen(buttons["button_thumbnails"], {"nodescount", "lowerequal", QStringLiteral("1")}, false);
    // 12 above the bottom bar, which is 16 higher than a button.
    vrMessage(root, t, 0, t.button + 28, BottomCenter);

    // What a tour may have, in a column below the title on the right: each
    // button shows only where the tour has what it opens, and the column
    // closes up behind the missing ones.
    const double step = t.button + 8.0;
    struct Side { const char *id, *icon, *label; };
    // The order runs from top to bottom and has to match that of lacks below, which counts on the
    // same index meaning the same button.
    const Side side[] = {{"button_sound", "sound", "Sound on or off"},
                         {"button_language", "language", "Language"},
                         {"button_map", "map", "Floor plan"},
                         {"button_gyro", "gyro", "Gyroscope"}};
    // The column begins 12 below the title bar of 52. With a button of 52 the step is 60 and the
    // buttons stand at 64, 124, 184 and 244.
    for (int i = 0; i < int(std::size(side)); ++i)
        buttons.insert(QLatin1String(side[i].id), button(root, icons, t, QLatin1String(side[i].id), QLatin1String(side[i].icon),
                                                         QLatin1String(side[i].label), 12, 64 + i * step, TopRight));
    const Test silent{"hassounds", "equal", QStringLiteral("false")};
    const Test oneLanguage{"numtranslations", "equal", QStringLiteral("0")};
    const Test noPlan{"hasfloorplan", "equal", QStringLiteral("false")};
    // A player too short for the whole column above the bottom bar (a phone at 400 % zoom) has
    // the column as a row below the title bar, closing up to the right.
    const int shortBelow = int(64 + std::size(side) * step + bar->height);
    // The two tests are exact opposites, so one of them holds at any height. With a button of 52
    // the limit is 64 + 240 + 68 = 372: a player of 371 counts as short, one of 372 as tall.
    const Test isShort{"playerheight", "lower", QString::number(shortBelow)};
    const Test isTall{"playerheight", "greaterequal", QString::number(shortBelow)};
    // Turns the column into a row: each button goes up by its distance from the first and as far
    // to the left, as x counts from the right edge. With a step of 60 the third one moves from 12,
    // 184 to 132, 64. The first stays where it is.
    for (int j = 1; j < int(std::size(side)); ++j)
        shiftWhen(buttons[QLatin1String(side[j].id)], isShort, j * step, -j * step);
    const std::pair<const char *, Test> lacks[] = {{"button_sound", silent}, {"button_language", oneLanguage}, {"button_map", noPlan}};
    // A missing button moves those after it by one step, upwards in the column and to the right in
    // the row; the added test of the height picks the direction. In a column with a step of 60 and
    // neither sound nor floor plan, gyro goes from 244 to 124.
    for (int i = 0; i < int(std::size(lacks)); ++i) {
        visibleWhen(buttons[QLatin1String(lacks[i].first)], lacks[i].second, false);
        for (int j = i + 1; j < int(std::size(side)); ++j) {
            shiftWhenAll(buttons[QLatin1String(side[j].id)], {lacks[i].second, isTall}, 0, -step);
            shiftWhenAll(buttons[QLatin1String(side[j].id)], {lacks[i].second, isShort}, -step, 0);
        }
    }
    act(buttons["button_sound"], "click", "togglemuted", QString(), QString(), QStringLiteral("_all"));
    soundState(skin, buttons["button_sound"], icons, t);
    gyroButton(buttons["button_gyro"]);
    // Opens to the left of the column. When the column has become a row it moves back to the
    // margin and one step down, below the buttons.
    auto languages = languageMenu(root, t, 12 + step, 64, TopRight);
    shiftWhen(languages, isShort, -step, step);
    opens(buttons["button_language"], QStringLiteral("language_menu"), panels, true);
    // Made with a fixed width of 390, then set to the full width of the window. It rests on the
    // bottom bar.
    auto mapSheet = floorPlan(root, t, 0, t.button + 16, 390, 300, BottomLeft);
    mapSheet->widthUnit = SkinUnit::Percent;
    mapSheet->width = 100;
    // A phone held sideways has less height than the sheet: it stays below the title bar.
    mapSheet->cssStyles = QStringLiteral("max-height: calc(100% - %1px);").arg(top->height + bar->height + 4);
    // Relies on the map being the first child that floorPlan() gives the sheet. If that child is
    // of another kind, the cast yields null and its size is left alone.
    const SkinElementSPtr sheetPlan = mapSheet->children.first();
    if (auto plan = sheetPlan.dynamicCast<SkinElementMap>()) {
        plan->cssStyles = QStringLiteral("max-height: calc(100% - 12px);");
        plan->widthUnit = SkinUnit::Percent;
        // 96 percent with 2 on each side keeps the plan centred as the sheet widens.
        plan->width = 96;
        plan->x = 2;
        plan->setXUnit(SkinUnit::Percent);
    }
    opens(buttons["button_map"], QStringLiteral("map_panel"), panels, true);

    auto strip = panel(root, t, QStringLiteral("thumbnail_menu"), 0, t.button + 16, 100, 112, BottomLeft, 0);
    strip->widthUnit = SkinUnit::Percent;
    strip->visible = false;
    strip->ariaRole = QStringLiteral("menu");
    strip->ariaLabel = QStringLiteral("All views");
    auto scroll = add<SkinElementScrollarea>(strip, SkinKind::Scrollarea, QStringLiteral("thumbnail_scroll"), 0, 0, 100, 112);
    scroll->widthUnit = SkinUnit::Percent;
    scroll->borderWidth = 0;
    scroll->backgroundEnabled = false;
    scroll->verticalScrollbar = 0;
    scroll->scrollbarsWidth = 4;
    // The cell is as high as the strip: the picture from 8 to 80, the title from 82 to 106.
    // Across, 8 + 128 + 8 make 144.
    auto cloner = add<SkinElementCloner>(scroll, SkinKind::Cloner, QStringLiteral("thumbnail_cloner"), 0, 0, 144, 112);
    cloner->clonerSource = 0;
    cloner->clonerExpose = true;
    cloner->clonerExposeDescription = QStringLiteral("Tags of the nodes in the thumbnail strip (empty: all)");
    // Again 3 beyond the picture on each side, which starts at 8 here.
    currentMark(cloner, t, 5, 5, 134, 78, 10);
    auto thumb = add<SkinElementNodeImage>(cloner, SkinKind::NodeImage, QStringLiteral("thumbnail_image"), 8, 8, 128, 72);
    thumb->timestamp = previewTime();
    thumb->imageBorderRadius = 8;
    thumb->handCursor = true;
    thumb->ariaRole = QStringLiteral("menuitem");
    thumb->ariaLabel = QStringLiteral("$ut");
    thumb->tabIndex = 0;
    act(thumb, "click", "gotonext", QStringLiteral("{$cnode}"));
    text(cloner, t, QStringLiteral("thumbnail_title"), QStringLiteral("$ut"), 8, 82, 128, 24, 13)->ariaHidden = true;
    opens(buttons["button_thumbnails"], QStringLiteral("thumbnail_menu"), panels, true);

    veil(root, panels);
    // The node's information from its button, a hotspot's own from the hotspot.
    const auto sheet = [&](const QString &id, const QString &textId, const QString &content, const QString &label) {
        // Rests on the bottom bar, as wide as the window and 40 percent of its height. Unlike the
        // boxes in minimal(), it has no click action of its own, so a tap on the text does not
        // close it.
        auto box = panel(root, t, id, 0, t.button + 16, 100, 40, BottomLeft, 12);
        box->widthUnit = SkinUnit::Percent;
        box->heightUnit = SkinUnit::Percent;
        box->visible = false;
        box->zIndex = 10;
        box->ariaRole = QStringLiteral("dialog");
        box->ariaLabel = label;
        auto close = button(box, icons, t, id + QStringLiteral("_close"), QStringLiteral("close"), QStringLiteral("Close"), 8, 8, TopRight);
        close->zIndex = 1;
        act(close, "click", "hide", QString(), QString(), id);
        act(close, "click", "hide", QString(), QString(), panels.veil);
        auto words = text(box, t, textId, content, 16, 56, 90, 65, 16);
        words->widthUnit = SkinUnit::Percent;
        widthLess(words, 32);
        // Takes off the 56 above the text and 8 below it.
        heightLess(words, 64);
        scrolls(words);
    };
    sheet(QStringLiteral("info_sheet"), QStringLiteral("info_text"), QStringLiteral("<b>$ut</b><br>$ud<br>$ui"), QStringLiteral("About this view"));
    sheet(QStringLiteral("hotspot_sheet"), QStringLiteral("hotspot_text"), QString(), QStringLiteral("Information"));
    opens(buttons["button_info"], QStringLiteral("info_sheet"), panels, false);

    QStringList tips;
    // As in minimal(), there are no popups for picture, video or document.
    Popups popups{QStringLiteral("hotspot_sheet"), {}, {}, {}, panels};
    popups.infoText = QStringLiteral("hotspot_text");
    hotspotTemplates(skin, icons, t, popups, tips);
    exposeColour(skin, QStringLiteral("Panel"), t.panel,
                 {{1, {"title_bar", "bottom_bar", "thumbnail_menu", "info_sheet", "hotspot_sheet", "language_menu", "map_panel"}},
                  {5, QStringList{"vr_message"} + tips}});
    exposeColour(skin, QStringLiteral("Text"), t.text,
                 {{9, QStringList{"node_title", "thumbnail_title", "info_text", "hotspot_text", "vr_message", "language_item"} + tips}});
    exposeColour(skin, QStringLiteral("Accent"), t.accent, {{24, {"floorplan"}}, {1, {"thumbnail_current"}}});
    exposeSvgColours(skin, t);
    return skin;
}

SkinSPtr vr(const QDir &icons, const Theme &t)
{
    SkinSPtr skin = newSkin(1024, 512);
    const SkinElementSPtr root = skin->root;
    // Low enough to leave the hotspots near the horizon free for the rays.
    auto menu = panel(root, t, QStringLiteral("vr_node_menu"), 0, 0, 90, 184, BottomCenter, 16);
    menu->widthUnit = SkinUnit::Percent;
    menu->x = 0;
    menu->ariaRole = QStringLiteral("menu");
    menu->ariaLabel = QStringLiteral("All views");
    // One row that pages: the arrows beside it go a page forwards and back.
    auto cloner = add<SkinElementCloner>(menu, SkinKind::Cloner, QStringLiteral("vr_node_cloner"), 80, 8, 208, 168);
    cloner->clonerSource = 0;
    cloner->clonerDirection = 2;
    // sign is the direction of paging and also decides below which variable hides the arrow.
    const struct { const char *id, *icon, *label; int anchor, sign; } arrows[] = {
        {"vr_node_prev", "prev", "Previous views", TopLeft, -1}, {"vr_node_next", "next", "Next views", TopRight, 1}};
    for (const auto &a : arrows) {
        // A copy of the theme, so that the larger button does not reach the caller's. At 56 in a
        // menu of 184, the offset of 64 centres the arrow, and 12 + 56 + 12 gives the 80 at which
        // the cloner starts.
        Theme large = t;
        large.button = 56;
        auto arrow = button(menu, icons, large, QLatin1String(a.id), QLatin1String(a.icon), QLatin1String(a.label), 12, 64, a.anchor);
        // Gives "-1/0" for the previous and "1/0" for the next arrow.
        act(arrow, "click", "scrollby", QStringLiteral("%1/0").arg(a.sign), QString(), QStringLiteral("vr_node_cloner"));
        // The next arrow goes by hasUp and the previous one by hasDown; each disappears while its
        // variable is false, when there is nothing to page to.
        visibleWhen(arrow, {"variable", "equal", QStringLiteral("false"),
                            a.sign > 0 ? QStringLiteral("vr_node_cloner_hasUp") : QStringLiteral("vr_node_cloner_hasDown")}, false);
    }
    // Fills a cell of 208 by 168: 8 + 192 + 8 across, and the title from 132 to 164 under a
    // picture that ends at 128.
    auto thumb = add<SkinElementNodeImage>(cloner, SkinKind::NodeImage, QStringLiteral("vr_node_image"), 8, 8, 192, 120);
    thumb->timestamp = previewTime();
    thumb->imageBorderRadius = 12;
    thumb->handCursor = true;
    thumb->ariaLabel = QStringLiteral("$ut");
    act(thumb, "click", "gotonext", QStringLiteral("{$cnode}"));
    text(cloner, t, QStringLiteral("vr_node_title"), QStringLiteral("$ut"), 8, 132, 192, 32, 20);
    Theme large = t;
    // Hotspots get larger buttons here, as they are aimed at with a ray. The copy named large in
    // the loop above is another one, with 56.
    large.button = 64;
    QStringList tips;
    // An empty set of popups: this skin has no panels that a hotspot could open.
    hotspotTemplates(skin, icons, large, {}, tips);
    exposeColour(skin, QStringLiteral("Panel"), t.panel, {{1, {"vr_node_menu"}}, {5, tips}});
    exposeColour(skin, QStringLiteral("Text"), t.text, {{9, QStringList{"vr_node_title"} + tips}});
    exposeSvgColours(skin, t);
    return skin;
}

// In each theme the first colour is translucent, with an alpha from 200 to 220, and the other two
// are opaque. A const at namespace scope is visible to other files only if it was declared extern
// before, so a new theme needs that declaration in the header too.
const Theme night{QColor(20, 24, 32, 200), QColor(245, 246, 248), QColor(255, 170, 60), 50, 40};
// The reverse of the others: a light first colour with a dark second one.
const Theme paper{QColor(250, 248, 242, 220), QColor(40, 44, 52), QColor(40, 140, 200), 50, 40};
const Theme slate{QColor(36, 46, 60, 215), QColor(236, 240, 244), QColor(90, 200, 160), 20, 40};
const Theme ink{QColor(12, 12, 14, 210), QColor(255, 255, 255), QColor(230, 60, 90), 28, 44};
const Theme dusk{QColor(46, 30, 62, 215), QColor(250, 236, 250), QColor(255, 140, 120), 50, 52};
const Theme leaf{QColor(24, 48, 36, 210), QColor(240, 250, 240), QColor(170, 220, 90), 50, 52};

} // namespace FhSkinBuilder

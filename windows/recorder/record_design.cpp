// The Recording toolbar's controls: creating them and connecting their
// handlers (constructor), and their design state and layout (Design, run
// before every load so a reloaded window starts as designed).
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "core/recorder/status_text.h"
#include "platform/ui/pointer_arrival.h"
#include "windows/recorder/record.h"
#include "windows/recorder/record_pictures.h"
#include "windows/shell/window_frame.h"

namespace zl {
namespace {

// The design size in pixels; Design places the window, the title strip and the tab container from
// these two values.
constexpr int kWidth = Record::kDesignWidth;
constexpr int kHeight = Record::kDesignHeight;
// The tab container starts 4 pixels below the title strip, so it is 300 - 20 - 8 = 272 pixels
// high.
constexpr int kTitleHeight = 20;
// The media buttons: 390 x 390 twips, 405 twips apart, 30 twips from the top.
constexpr int kButtonSize = 26;
// One pixel wider than a button, so neighbouring buttons stand 1 pixel apart: lefts 0, 27, 54, 81
// and 108.
constexpr int kButtonStep = 27;
constexpr int kButtonTop = 2;
// The size of the pictures drawn for both the hover buttons and their resting faces. The pictures
// are 4 pixels smaller than a button.
constexpr int kFaceSize = 22;

const QColor kFace = ui::Rgb(207, 207, 207);

// Indexed like Cmd2 and ImgR (0 open, 1 play, 2 pause, 3 stop, 4 save). A button and its face
// differ only in the play tip.
const char* const kButtonTips[5] = {"Open File", "Play", "Pause", "Stop", "Save File As"};
const char* const kImageTips[5] = {"Open File", "Play from File", "Pause", "Stop", "Save File As"};

}  // namespace

// Creates every control once; their places, captions and states are set later by Design, so the
// constructor only builds the tree and binds handlers.
Record::Record() : Form("Record") {
    CreateControls();
    CreatePlayerControls();
    CreatePreferenceControls();
    // Hidden controls of the window itself.
    Text2 = Add<ui::TextBox>("Text2");
    picMP3 = Add<ui::PictureBox>("picMP3");
    InputPath = Add<ui::TextBox>("InputPath");
    OutPutPath = Add<ui::TextBox>("OutPutPath");
    // Last, so they lie on top.
    shell::AddResizeHandles(*this, Resizer, shell::HandleSizes{}, false);
}

// Builds the title strip and page 0's source and recording frames. The title strip and the three
// frames all start a window drag through StartDrag, and moving over Frame3 clears any media-button
// hover.
void Record::CreateControls() {
    Image1 = Add<ui::Image>("Image1");
    Image1->MouseDown = ui::Bind(this, &Record::StartDrag);
    Image2 = Add<ui::Image>("Image2");
    imgTitleClose = Add<ui::Image>("imgTitleClose");
    imgTitleClose->Click = ui::Bind(this, &Record::imgTitleClose_Click);
    imgTitleClose->MouseDown = ui::Bind(this, &Record::imgTitleClose_MouseDown);
    imgTitleClose->MouseUp = ui::Bind(this, &Record::imgTitleClose_MouseUp);
    SSTab1 = Add<ui::TabContainer>("SSTab1");
    SSTab1->SetTabs(2);
    QWidget* page0 = SSTab1->Page(0);

    Frame4 = Add<ui::Frame>("Frame4", page0);
    Frame4->MouseDown = ui::Bind(this, &Record::StartDrag);
    Optsourcesng = Add<ui::OptionButton>("Optsourcesng", Frame4);
    Optsourcemid = Add<ui::OptionButton>("Optsourcemid", Frame4);
    Optsourcekeyboard = Add<ui::OptionButton>("Optsourcekeyboard", Frame4);
    Frame2 = Add<ui::Frame>("Frame2", page0);
    Frame2->MouseDown = ui::Bind(this, &Record::StartDrag);
    CmdrecordSNG = Add<ui::CommandButton>("CmdrecordSNG", Frame2);
    CmdrecordSNG->Click = ui::Bind(this, &Record::CmdrecordSNG_Click);
    CmdStopRecording = Add<ui::CommandButton>("CmdStopRecording", Frame2);
    CmdStopRecording->Click = ui::Bind(this, &Record::CmdStopRecording_Click);
    Command20 = Add<ui::CommandButton>("Command20", Frame2);
    Command20->Click = ui::Bind(this, &Record::Command20_Click);
    Frame3 = Add<ui::Frame>("Frame3", page0);
    Frame3->MouseDown = ui::Bind(this, &Record::StartDrag);
    Frame3->MouseMove = [this](int, int, float, float) { ResetButtonHighlight(); };
    Erbox = Add<ui::Label>("Erbox", page0);
}

// Runs on every change of the status line's caption (Design binds it to Erbox->Change), so each
// new message is fitted as soon as it is set.
void Record::FitStatusLine() {
    // The caption stays whole (the log copies it); only what the line shows
    // is shortened. The label wraps its words as the font metrics do here.
    QString whole = Erbox->Caption();
    whole.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const QFontMetrics metrics(Erbox->font());
    const QRect box = Erbox->contentsRect();
    // The number of text lines the box holds, at least 1. For example, a 26-pixel box with
    // 13-pixel line spacing gives 2 lines, and with 16-pixel spacing qRound(1.625) still gives 2.
    const int lines = std::max(1, qRound(static_cast<double>(box.height()) / metrics.lineSpacing()));
    const auto fits = [&](const QString& text) {
        // Measured in a practically unlimited height, so the wrapped text is never clipped. It
        // fits when it is no wider than the box and wraps to no more lines than the box holds.
        const QRect needed = metrics.boundingRect(QRect(0, 0, box.width(), 1 << 20), Qt::TextWordWrap, text);
        return needed.width() <= box.width() &&
               qRound(static_cast<double>(needed.height()) / metrics.lineSpacing()) <= lines;
    };
    // ShortenPaths is given the fit test and returns the text to show.
    const QString shown = recorder::ShortenPaths(whole, fits);
    Erbox->setText(shown);
    // A tooltip is set only when the shown text was shortened; otherwise any earlier tooltip is
    // cleared.
    Erbox->SetToolTipText(shown == whole ? QString() : whole);
}

// Builds the media player on page 0, inside Picture7. The hover buttons sit in Picture1, and the
// file data labels, file box and progress bar follow.
void Record::CreatePlayerControls() {
    QWidget* page0 = SSTab1->Page(0);
    // Moving over the player's background (the panel, the button strip or the progress frame) ends
    // a media button's hover highlight.
    auto reset = [this](int, int, float, float) { ResetButtonHighlight(); };
    Picture7 = Add<ui::PictureBox>("Picture7", page0);
    Picture7->MouseMove = reset;
    Picture1 = Add<ui::PictureBox>("Picture1", Picture7);
    Picture1->MouseMove = reset;
    // Each face goes in before its button, so the button, shown on hover,
    // lies over it.
    for (int i = 0; i < 5; ++i) {
        ui::Image* face = AddTo(ImgR, i, Picture1);
        face->MouseMove = ui::BindIndex(this, &Record::ImgR_MouseMove, i);
        face->MouseDown = reset;
        face->MouseUp = reset;
        ui::CommandButton* b = AddTo(Cmd2, i, Picture1);
        // The index is captured by value, so each of the five buttons reports its own index to
        // Cmd2_Click.
        b->Click = [this, i] { Cmd2_Click(i); };
        b->MouseUp = ui::BindIndex(this, &Record::Cmd2_MouseUp, i);
        ui::TakeArrivalAsMove(*face, b);
    }
    Picture5 = Add<ui::PictureBox>("Picture5", Picture7);
    lblKhz = Add<ui::Label>("lblKhz", Picture5);
    Label9 = Add<ui::Label>("Label9", Picture5);
    lblbitrate = Add<ui::Label>("lblbitrate", Picture5);
    Label6 = Add<ui::Label>("Label6", Picture5);
    lblmode = Add<ui::Label>("lblmode", Picture5);
    lblTime = Add<ui::Label>("lblTime", Picture5);
    Text6 = Add<ui::TextBox>("Text6", Picture7);
    P2 = Add<ui::PictureBox>("P2", Picture7);
    P2->MouseMove = reset;
    L2 = Add<ui::Label>("L2", P2);
    Status = Add<ui::Label>("Status", P2);
    Label8 = Add<ui::Label>("Label8", P2);
}

// Builds the Preferences page. Only the three lists and the two buttons get click handlers; the
// check boxes have none here.
void Record::CreatePreferenceControls() {
    QWidget* page1 = SSTab1->Page(1);
    Frame1 = Add<ui::Frame>("Frame1", page1);
    Label7 = Add<ui::Label>("Label7", Frame1);
    cbxFormat = Add<ui::ComboBox>("cbxFormat", Frame1);
    cbxFormat->Click = ui::Bind(this, &Record::cbxFormat_Click);
    AddTo(Label13, 0, Frame1);
    AddTo(Label13, 1, Frame1);
    Combo4 = Add<ui::ComboBox>("Combo4", Frame1);
    Combo4->Click = ui::Bind(this, &Record::Combo4_Click);
    Combo3 = Add<ui::ComboBox>("Combo3", Frame1);
    Combo3->Click = ui::Bind(this, &Record::Combo3_Click);
    Check2 = Add<ui::CheckBox>("Check2", Frame1);
    Check3 = Add<ui::CheckBox>("Check3", Frame1);
    Check4 = Add<ui::CheckBox>("Check4", Frame1);
    Frame6 = Add<ui::Frame>("Frame6", Frame1);
    CmdLog = Add<ui::CommandButton>("CmdLog", Frame6);
    CmdLog->Click = ui::Bind(this, &Record::CmdLog_Click);
    Frame5 = Add<ui::Frame>("Frame5", Frame1);
    Command1 = Add<ui::CommandButton>("Command1", Frame5);
    Command1->Click = ui::Bind(this, &Record::Command1_Click);
}

// Set first so that the option, list and check changes made while designing are not taken as the
// user's and save nothing. The keyboard-only state is reset so that a reloaded window offers every
// source again.
void Record::Design() {
    filling_ = true;
    keyboardOnly_ = false;
    sourceBeforeKeyboard_ = nullptr;
    SetCaption("Sound Recorder");
    SetBackColor(kFace);
    MovePx(0, 0, kWidth, kHeight);
    Image1->Move(0, 0, kWidth, kTitleHeight);
    Image1->SetPicture(shell::TitleBandPicture(kWidth, kTitleHeight, "Sound Recorder", 24, 24));
    Image2->Move(4, 2, 16, 16);
    Image2->SetPicture(recorder_pictures::RecordDot(16));
    imgTitleClose->Move(kWidth - 18, 3, 13, 13);
    imgTitleClose->SetPicture(shell::TitlePicture(shell::TitleImage::Close));
    imgTitleClose->SetToolTipText("Close");
    SSTab1->Move(4, kTitleHeight + 4, kWidth - 8, kHeight - kTitleHeight - 8);
    SSTab1->SetTabCaption(0, "Record/Play");
    SSTab1->SetTabCaption(1, "Preferences");
    SSTab1->SetTab(0);

    Frame4->Move(6, 28, 176, 84);
    Frame4->SetCaption("Recording Source:");
    const struct {
        ui::OptionButton* option;
        const char* caption;
        const char* tip;
    } sources[] = {{Optsourcesng, "Notes (SNG)", "Record from SNG file or notes"},
                   {Optsourcemid, "Files (MID)", "Record from MID file"},
                   {Optsourcekeyboard, "Keyboard", ""}};
    // The options stand 21 pixels apart (tops 18, 39 and 60), each 20 pixels high, inside the
    // 84-pixel frame.
    int top = 18;
    for (const auto& s : sources) {
        s.option->Move(10, top, 156, 20);
        s.option->SetCaption(s.caption);
        s.option->SetToolTipText(s.tip);
        // Enabled at every design, which undoes any disabling of the score and MIDI options left
        // by OfferKeyboardSourceOnly.
        s.option->SetEnabled(true);
        top += 21;
    }
    // The score is the source a freshly designed window starts with.
    Optsourcesng->SetValue(true);

    Frame2->Move(188, 28, 194, 84);
    Frame2->SetCaption("Recording Controls");
    CmdrecordSNG->Move(10, 20, 174, 28);
    CmdrecordSNG->SetCaption("Start Recording");
    CmdrecordSNG->SetToolTipText("Start Recording WAV File");
    CmdrecordSNG->SetBackColor(ui::Rgb(96, 200, 96));
    CmdrecordSNG->SetVisible(true);
    // Stop has the same box as Start. Only one of the two is visible at a time: Start is visible
    // when idle, and DisableRecording and EnableRecording swap them.
    CmdStopRecording->Move(10, 20, 174, 28);
    CmdStopRecording->SetCaption("Stop Recording");
    CmdStopRecording->SetToolTipText("Stop Recording");
    CmdStopRecording->SetBackColor(ui::Rgb(224, 80, 80));
    CmdStopRecording->SetVisible(false);
    CmdStopRecording->SetEnabled(true);
    Command20->Move(10, 52, 174, 24);
    Command20->SetCaption("Encode File");
    Command20->SetToolTipText("Start Encoding from WAV file");
    Command20->SetEnabled(true);

    DesignPlayerControls();

    // The status line is not a child of Frame3. It is a sibling on page 0, created after the
    // frame, and placed at (12, 234) to lie inside the frame's box at (6, 226).
    Frame3->Move(6, 226, 376, 38);
    Frame3->SetCaption(QString());
    Erbox->Move(12, 234, 364, 26);
    // Set at every load, as the rest of the design: whoever took the status
    // line's Change over for a while (to watch it) leaves it fitting again.
    Erbox->Change = [this] { FitStatusLine(); };
    Erbox->SetWordWrap(true);
    Erbox->SetBackStyle(0);
    Erbox->SetForeColor(ui::Rgb(0, 0, 128));
    Erbox->SetCaption(QString());

    DesignPreferenceControls();

    Text2->SetMultiLine(true);
    Text2->SetText(QString());
    Text2->SetVisible(false);
    picMP3->Move(0, 0, 1, 1);
    picMP3->SetVisible(false);
    // The default file names of the recording and of its encoded file.
    InputPath->SetText("TEMP.WAV");
    InputPath->SetVisible(false);
    OutPutPath->SetText("TEMP.MP3");
    OutPutPath->SetVisible(false);
    // Cleared last, so changes made after the design, such as loading settings, go through the
    // normal handlers.
    filling_ = false;
}

void Record::DesignPlayerControls() {
    Picture7->Move(6, 116, 376, 106);
    Picture7->SetBorderStyle(1);
    Picture7->SetBackColor(kFace);
    Picture7->SetEnabled(true);
    // Just wide enough for the five buttons: 5 x 27 + 2 = 137 pixels, so the strip ends at x =
    // 141.
    Picture1->Move(4, 2, 5 * kButtonStep + 2, kButtonSize + 4);
    Picture1->SetBackColor(kFace);
    for (int i = 0; i < 5; ++i) {
        ui::CommandButton* b = Cmd2(i);
        // Each button takes its slot at x = i x 27, 2 pixels from the top. It stays hidden until
        // its face is hovered.
        b->Move(i * kButtonStep, kButtonTop, kButtonSize, kButtonSize);
        b->SetPicture(recorder_pictures::MediaButton(i, kFaceSize));
        b->SetToolTipText(kButtonTips[i]);
        b->SetVisible(false);
        ui::Image* face = ImgR(i);
        face->Move(0, 0, kFaceSize, kFaceSize);
        face->SetPicture(recorder_pictures::MediaButton(i, kFaceSize));
        face->SetToolTipText(kImageTips[i]);
    }
    // Starts at x = 146, to the right of the button strip, which ends at x = 141.
    Picture5->Move(146, 2, 222, 30);
    Picture5->SetBackColor(kFace);
    Picture5->SetVisible(true);
    const struct {
        ui::Label* label;
        int left, top, width;
        const char* caption;
    } data[] = {{lblKhz, 2, 1, 22, ""},      {Label9, 24, 1, 26, "kHz"}, {lblbitrate, 52, 1, 26, ""},
                {Label6, 78, 1, 30, "kbps"}, {lblmode, 110, 1, 50, ""},  {lblTime, 2, 15, 60, ""}};
    // Every data label is 14 pixels high and transparent. The first row holds rate, bitrate and
    // mode at y = 1, and the time sits on a second row at y = 15.
    for (const auto& d : data) {
        d.label->Move(d.left, d.top, d.width, 14);
        d.label->SetBackStyle(0);
        d.label->SetCaption(d.caption);
    }
    lblKhz->SetAlignment(1);
    lblbitrate->SetAlignment(1);
    lblTime->SetToolTipText("Time");
    Text6->Move(4, 38, 364, 22);
    Text6->SetText(QString());
    P2->Move(4, 66, 364, 18);
    P2->SetBorderStyle(1);
    P2->SetBackColor(ui::Rgb(255, 255, 255));
    P2->SetToolTipText("Progress Bar");
    // The bar begins 1 pixel wide, which shows as empty. ShowPlayProgress widens it to the played
    // share of its frame.
    L2->Move(0, 0, 1, 14);
    L2->SetBackColor(ui::Rgb(96, 136, 214));
    // The per-cent text spans the frame over the bar. Label8 overlaps its right part, from x = 256
    // to x = 356.
    Status->Move(0, 0, 360, 14);
    Status->SetBackStyle(0);
    Status->SetAlignment(2);
    Status->SetCaption(QString());
    Status->SetToolTipText("Progress Indicator");
    Label8->Move(256, 0, 100, 14);
    Label8->SetBackStyle(0);
    Label8->SetAlignment(1);
    Label8->SetForeColor(ui::Rgb(160, 0, 0));
    Label8->SetCaption(QString());
}

void Record::DesignPreferenceControls() {
    Frame1->Move(6, 28, 376, 236);
    Frame1->SetCaption(QString());
    Label7->Move(10, 12, 200, 16);
    Label7->SetCaption("WAV Recording Format");
    cbxFormat->Move(10, 30, 300, 22);
    cbxFormat->SetToolTipText("Select WAV recording format");
    Label13(0)->Move(10, 58, 90, 16);
    Label13(0)->SetCaption("MP3 Bitrate");
    Combo4->Move(10, 76, 80, 22);
    Combo4->SetToolTipText("MP3 Bitrate selector");
    Label13(1)->Move(110, 58, 90, 16);
    Label13(1)->SetCaption("MP3 Quality");
    Combo3->Move(110, 76, 100, 22);
    Combo3->SetToolTipText("MP3 Quality Selector");
    // The lists are emptied at every design, so a reloaded window does not keep the entries of its
    // earlier load.
    for (ui::ComboBox* list : {cbxFormat, Combo4, Combo3}) {
        list->SetStyle(2);
        while (list->ListCount() > 0) list->RemoveItem(0);
    }
    const struct {
        ui::CheckBox* box;
        int top;
        const char* caption;
        const char* tip;
    } checks[] = {{Check2, 106, "Auto-Encode to MP3", "Encode to MP3 automatically"},
                  {Check3, 128, "Delete WAV file", "Delete WAV file on completion of encoding"},
                  {Check4, 150, "Show Note position", "Show playing position"}};
    for (const auto& c : checks) {
        c.box->Move(10, c.top, 200, 20);
        c.box->SetCaption(c.caption);
        c.box->SetToolTipText(c.tip);
        // Every preference check starts cleared in the design.
        c.box->SetValue(0);
    }
    // The log frame stands beside the check boxes, so the volume frame's
    // long title has the whole bottom row, with room to spare for wider
    // fonts.
    Frame6->Move(216, 112, 152, 54);
    Frame6->SetCaption("View Recording Log");
    CmdLog->Move(8, 20, 136, 26);
    CmdLog->SetCaption("Show Log");
    CmdLog->SetToolTipText("Show Recording Log");
    // The volume frame takes the whole bottom row of Frame1, from y = 176 to y = 230 of its 236
    // pixels.
    Frame5->Move(8, 176, 360, 54);
    Frame5->SetCaption("Adjust System  Recording Settings");
    Command1->Move(8, 20, 198, 26);
    Command1->SetCaption("Volume Control");
    Command1->SetToolTipText("Show system sound mixer");
}

}  // namespace zl

// TForm1, the program's one window: the two stimulus images, the controls
// that hold every parameter of the drawings, and the handlers that bind each
// control's event to a drawing or to saving. The drawings read the controls
// through the yabane::Controls interface that the form implements.
#pragma once

#include <QWidget>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "controls.h"
#include "image_control.h"
#include "radio_group.h"
#include "spin_edit.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TForm1 : public QWidget, public yabane::Controls {
 public:
  // Builds every control with its start value, attaches the handlers, then
  // runs FormCreate, so both images are drawn before the window is shown.
  // `storedTexts` replaces start texts of edit boxes; the program passes
  // none.
  explicit TForm1(const std::vector<std::pair<yabane::EditBox, QString>>& storedTexts = {});

  // What the drawings read and write.
  std::string text(yabane::EditBox box) const override;
  std::int32_t itemIndex(yabane::RadioGroup group) const override;
  std::int32_t value(yabane::SpinEdit box) const override;
  void setValue(yabane::SpinEdit box, std::int32_t value) override;

  // The handlers. None catches a failure: it leaves to the event's
  // dispatch, which reports it.
  void FormCreate();
  void Button1Click();
  void Button2Click() override;
  void Button3Click();
  void RadioGroup1Click();
  void RadioGroup2Click();
  void RadioGroup3Click();
  void SpinEdit1Change();
  void SpinEdit2Change();

  TImage* Image1;
  TImage* Image2;
  QLineEdit *Edit1, *Edit2, *Edit3, *Edit5, *Edit6, *Edit7, *Edit8, *Edit9, *Edit10, *Edit11,
      *Edit12;
  QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9,
      *Label10, *Label11, *Label12, *Label13, *Label14, *Label15, *Label16, *Label17, *Label18,
      *Label19, *Label20, *Label21, *Label22, *Label23, *Label24, *Label25, *Label26, *Label27,
      *Label28;
  TRadioGroup *RadioGroup1, *RadioGroup2, *RadioGroup3;
  TSpinEdit *SpinEdit1, *SpinEdit2;
  QPushButton *Button1, *Button2, *Button3, *BitBtn1;

  // How many comparison drawings have started since the form was built.
  int comparisonDrawings = 0;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void buildControls();
  void attachHandlers();
  QLineEdit* editBox(yabane::EditBox box) const;
};

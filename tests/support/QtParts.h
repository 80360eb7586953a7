#pragma once
// The Qt widgets behind the toolkit's components, for the tests that look at what the user
// sees and act as the user does.
#include "TFindDialog.h"
#include "TForm.h"
#include "TLabel.h"
#include "TMemo.h"
#include "TMenuItem.h"
#include "qt/FindDialogPlatform.h"
#include "qt/FormPlatform.h"
#include "qt/LabelPlatform.h"
#include "qt/MemoPlatform.h"
#include "qt/MenuPlatform.h"

inline QMainWindow& windowOf(const TForm& form)
{
    return form.platform().window();
}

inline MemoWidget& editOf(const TMemo& memo)
{
    return memo.platform().edit();
}

inline QAction& actionOf(const TMenuItem& item)
{
    return item.platform().action();
}

inline QLabel& labelOf(const TLabel& label)
{
    return label.platform().label();
}

inline FindDialogWidget& dialogOf(const TFindDialog& find)
{
    return find.platform().dialog();
}

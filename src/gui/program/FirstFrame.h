// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// Closes Window, as the user would, once its first frame has been painted:
// start-up measured to what the user sees, not to a window not yet drawn.
void CloseAfterFirstFrame(QWidget* Window);

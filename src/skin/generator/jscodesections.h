#pragma once
// Generated code lines keyed by section name: a player or element event name,
// "varchanged_" followed by a variable name, or an internal name beginning
// with "_" ("_init", "_lateinit", "_timer") that never becomes a listener.
// Keys sort by plain code-unit comparison, which fixes the listener order.

#include <QMap>
#include <QString>
#include <QStringList>

using JsCodeSections = QMap<QString, QStringList>;

// One constant per entry of playerEventNames(), in its order; the second
// "tilesready" and "tilesrequested" constants name the same sections.
namespace JsSection {
extern const QString Activate;
extern const QString AutorotateChanged;
extern const QString BeforeChangeNode;
extern const QString ChangeNode;
extern const QString Click;
extern const QString ClonerChanged;
extern const QString CChangeNode;
extern const QString CSizeChanged;
extern const QString CTimer;
extern const QString Deactivate;
extern const QString DblClick;
extern const QString FullscreenEnter;
extern const QString FullscreenExit;
extern const QString GyroAvailable;
extern const QString GyroChanged;
extern const QString HasTouch;
extern const QString HsProxyClick;
extern const QString HsProxyDblClick;
extern const QString HsProxyOut;
extern const QString HsProxyOver;
extern const QString ImagesReady;
extern const QString Init;
extern const QString LateInit;
extern const QString ConfigLoaded;
extern const QString TilesReady;
extern const QString MediaEnded;
extern const QString MouseDown;
extern const QString MouseMove;
extern const QString MouseOut;
extern const QString MouseOver;
extern const QString MouseUp;
extern const QString PlayerStateChanged;
extern const QString PolyModeChanged;
extern const QString PositionChanged;
extern const QString Pressed;
extern const QString ProjectionChanged;
extern const QString TilesRequested;
extern const QString TilesReady2;
extern const QString TilesRequested2;
extern const QString Timer;
extern const QString TouchEnd;
extern const QString SizeChanged;
extern const QString VarChanged;
extern const QString ViewModeChanged;
extern const QString ViewerInit;
extern const QString ChangeVisitedNodes;
extern const QString VrChanged;

// True for the internal sections, which are never written as listeners.
bool isInternal(const QString &name);
} // namespace JsSection

#pragma once
// SDL's handle types, named without SDL's own headers: engine headers hold these pointers and
// references, and only the engine's .cpp files include SDL, so that code above the engine never
// compiles SDL's headers and cannot reach SDL by accident. Each line declares the same type that
// SDL's headers declare, so the two agree wherever both are seen.
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
struct SDL_Surface;
struct SDL_Vertex;
struct SDL_Rect;
struct SDL_KeyboardEvent;
union SDL_Event;
typedef struct _SDL_GameController SDL_GameController;
typedef struct _TTF_Font TTF_Font;

/* Entry of the player runtime: the page creates the player with new halvoraPlayer("container"). */
import { HalvoraPlayer } from './halvoraplayer.js';

window.halvoraPlayer = HalvoraPlayer;

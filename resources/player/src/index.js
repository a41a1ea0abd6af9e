/* Entry of the player runtime: the page creates the player with new halvoraPlayer("container"). */
import { HalvoraPlayer } from './player.js';

window.halvoraPlayer = HalvoraPlayer;
